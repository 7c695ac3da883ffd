/*
 * Describes what a reference leads to, as lines of text. member_lines resolves the reference and
 * value_lines chooses the listing by the kind of value; components, objects and records share
 * type_lines, which walks the type chain from the base down. A bare class name that cannot be tied
 * to one component is described from its type alone. The helpers append to one output vector, so
 * the order of their calls is the order of the lines.
 */
#include "platform/console/members.h"

#include "platform/console/lexer.h"
#include "platform/console/reference.h"
#include "platform/engine/format.h"

namespace console {

using engine::TypeInfo;
using engine::Value;

namespace {

std::string op_line(const engine::OpInfo& op) {
  std::string params;
  // Parameters a and b of an operation named Move give `Move(a, b): operation`.
  for (std::size_t k = 0; k < op.params.size(); ++k) params += (k ? ", " : "") + op.params[k];
  return op.name + "(" + params + "): operation";
}

// Base types first, so `enabled` leads as it does for every component.
std::vector<const TypeInfo*> chain_of(const TypeInfo& type) {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = &type; t; t = t->base) chain.insert(chain.begin(), t);
  return chain;
}

void type_lines(const TypeInfo& type, void* self, std::vector<std::string>& out) {
  auto chain = chain_of(type);
  for (const TypeInfo* t : chain)
    for (const auto& f : t->fields)
      out.push_back(f.name + ": " + f.kind + (f.is_static ? " (static)" : "") +
                    (f.set ? "" : " (read-only)"));
  // Dynamic members are known only to an instance, so they are left out when a bare type is listed
  // with a null self.
  if (self)
    for (const TypeInfo* t : chain)
      if (t->dynamic.list)
        for (const auto& [name, kind] : t->dynamic.list(self)) out.push_back(name + ": " + kind);
  for (const TypeInfo* t : chain)
    for (const auto& op : t->ops) out.push_back(op_line(op));
}

// How a child is named in a path: quoted when it has to be, `#k` when names repeat.
std::string child_segment(const engine::SceneObject& child, const engine::SceneObject& parent) {
  const std::string& name = child.name();
  // These characters would split or change the name when the path is parsed again: a child named
  // `A.B` would read as member B of A, and `Item#2` as a sibling number.
  std::string seg =
      name.empty() || name.find_first_of(" \t/:.[]()\"#") != std::string::npos ? quote(name) : name;
  // Siblings being destroyed are counted too, as pick() in the reference code does, so the printed
  // number finds the same child. Of three children named Item, the second is `Item#1`.
  int same = 0, k = 0;
  for (const auto* s : parent.children()) {
    if (s->name() != name) continue;
    if (s == &child) k = same;
    ++same;
  }
  return same > 1 ? seg + "#" + std::to_string(k) : seg;
}

void object_lines(engine::SceneObject& obj, bool with_contents, std::vector<std::string>& out) {
  type_lines(engine::SceneObject::static_type(), &obj, out);
  if (!with_contents) return;
  for (const auto& c : obj.components())
    if (c->alive() && !c->being_destroyed()) out.push_back(c->type_info().name + ": component");
  for (const auto* ch : obj.children())
    if (!ch->being_destroyed()) out.push_back(child_segment(*ch, obj) + ": object");
}

std::vector<std::string> value_lines(const Value& v) {
  using K = Value::Kind;
  std::vector<std::string> out;
  switch (v.kind) {
    case K::absent:
      out.push_back("absent");
      break;
    // The component's own members come before its object's, the order in which component_member
    // looks them up. The object's components and children are left out.
    case K::component:
      type_lines(v.component->type_info(), v.component, out);
      object_lines(v.component->object(), false, out);
      break;
    case K::object:
      object_lines(*v.object, true, out);
      break;
    case K::record:
      type_lines(*v.type, v.record, out);
      break;
    case K::list:
    case K::event: {
      // An absent list counts as empty and gets no index line. Three elements give `[0..2]`, with
      // the kind taken from the first one.
      std::size_t n = v.list ? v.list->size() : 0;
      out.push_back("count: int (read-only)");
      if (n) out.push_back("[0.." + std::to_string(n - 1) + "]: " + engine::kind_name((*v.list)[0].kind));
      break;
    }
    default:
      out.push_back("(a " + std::string(engine::kind_name(v.kind)) + " has no members)");
  }
  return out;
}

}  // namespace

std::vector<std::string> member_lines(engine::World& world, std::string_view text) {
  text = trim(text);
  RefSyntax ref = parse_ref(text);
  if (ref.head_class && ref.steps.empty()) {
    // A class that names no single component still has members worth listing: its own.
    const TypeInfo& type = *ref.head_class;
    if (type.is_component) {
      // find_single throws when there are no candidates or too many; that is caught so the listing
      // can fall back to the type.
      try {
        return value_lines(Value::of_component(&find_single(world, type)));
      } catch (const ScriptError&) {
      }
    }
    std::vector<std::string> out;
    type_lines(type, nullptr, out);
    return out;
  }
  return value_lines(resolve(world, ref).value);
}

}  // namespace console
