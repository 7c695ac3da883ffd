#pragma once
// The reflection registry: every component and record type registers its fields (static ones
// included) and its public operations by name. The console, the delayed calls by name and
// editor bindings all go through it. Registration is one short declaration per type:
//
//   class lap_logic : public engine::Component {
//     ENGINE_COMPONENT(lap_logic)
//     ...
//   };
//   ENGINE_REFLECT(lap_logic) { t.field("laps", &lap_logic::laps).op("SetCheck", &lap_logic::SetCheck); }
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/value.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::string kind;  // as `members` prints it
  bool is_static = false;
  // `self` is the Component* for component types and the record's own address otherwise;
  // it is ignored for static fields.
  std::function<Value(void* self)> get;
  // Returns false when the value has the wrong kind; null for read-only fields.
  std::function<bool(void* self, const Value& v)> set;
};

struct OpInfo {
  std::string name;
  bool is_static = false;           // callable without an instance
  std::vector<std::string> params;  // kinds of the arguments
  // Converts the arguments; on a wrong count or kind sets `error` and returns absent.
  std::function<Value(void* self, const std::vector<Value>& args, std::string* error)> call;
};

// Members that exist per instance rather than per type (an animator's named bools, say).
struct DynamicMembers {
  std::function<std::optional<Value>(void* self, std::string_view name)> get;
  std::function<bool(void* self, std::string_view name, const Value& v)> set;
  std::function<std::vector<std::pair<std::string, std::string>>(void* self)> list;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  bool is_component = false;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  DynamicMembers dynamic;

  // Searches this type, then its bases.
  const FieldInfo* find_field(std::string_view n) const;
  const OpInfo* find_op(std::string_view n) const;
  bool is_a(const TypeInfo& other) const;
};

class Registry {
 public:
  // Null when no type of that name is registered.
  const TypeInfo* find(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;
  // A name already registered is a second type of that name: stops the program saying so.
  TypeInfo& add(std::string name);

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

Registry& registry();

template <class T>
class TypeBuilder;

}  // namespace engine

// In the class body of a component. Leaves the class in `public:`.
#define ENGINE_COMPONENT(T)                              \
 public:                                                 \
  static const ::engine::TypeInfo& static_type();        \
  const ::engine::TypeInfo& type_info() const override { \
    return static_type();                                \
  }                                                      \
  static void reflect(::engine::TypeBuilder<T>& t);

// In the body of a plain struct whose fields the console should see (records inside lists).
#define ENGINE_RECORD(T)                          \
 public:                                          \
  static const ::engine::TypeInfo& static_type(); \
  static void reflect(::engine::TypeBuilder<T>& t);
