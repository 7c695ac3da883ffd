#include "platform/engine/type_info.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::find_op(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

bool TypeInfo::is_a(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [_, t] : types_) out.push_back(t.get());
  return out;
}

TypeInfo& Registry::add(std::string name) {
  // Each type registers once (its static_type() keeps what this returns), so a name seen
  // before is a second type: merging the two would mix their fields and operations.
  // Registration runs before main, in every build: stopping there is the one way to say so.
  if (types_.contains(name)) {
    std::fprintf(
        stderr,
        "two types register as \"%s\": rename one of them, since scripts and the console find a type "
        "by this name alone\n",
        name.c_str());
    std::abort();
  }
  auto& slot = types_[name];
  slot = std::make_unique<TypeInfo>();
  slot->name = std::move(name);
  return *slot;
}

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace engine
