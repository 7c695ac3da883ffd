#pragma once
// References: `Class`, `PATH:Class` or `PATH`, then `.member` and `[i]` steps. Missing things
// (a null reference, a destroyed object, an index out of range) read as absent, and every
// step after absent is absent too; only a name that nothing defines is an error.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/type_info.h"
#include "platform/engine/value.h"

namespace engine {
class World;
class SceneObject;
class Component;
}  // namespace engine

namespace console {

// One name of a path or member: `name`, `"quoted name"`, either followed by `#k`.
struct Segment {
  std::string name;
  bool quoted = false;
  std::optional<std::uint64_t> sibling;  // k of `name#k`; saturates when too large
  bool plain() const { return !quoted && !sibling; }
};

struct Step {
  bool is_index = false;
  Segment member;
  std::optional<std::size_t> index;  // null: negative or beyond any list
};

struct RefSyntax {
  std::vector<Segment> path;
  std::string class_name;  // of `PATH:Class`
  std::vector<Step> steps;
  // A lone plain first segment naming a registered type: `Class`.
  const engine::TypeInfo* head_class = nullptr;
};

RefSyntax parse_ref(std::string_view text);

// Where a resolved value lives, so `set` can write it back.
struct Place {
  engine::Value value;
  std::string kind;  // the declared kind of the field it came from; empty when unknown
  std::function<bool(const engine::Value&)> set;  // null when it cannot be written
  bool through_absent = false;                    // some step before the last one was absent
};

// Resolves `steps` (all when null) of a parsed reference.
Place resolve(engine::World& world, const RefSyntax& ref, std::optional<std::size_t> steps = std::nullopt);
Place resolve(engine::World& world, std::string_view text);

// The component `Class` stands for: the one on an active object or, when no active object
// has one, the only one there is.
engine::Component& find_single(engine::World& world, const engine::TypeInfo& type);
// The live component of that type (or a subtype) on the object, or null.
engine::Component* component_of(const engine::SceneObject& obj, const engine::TypeInfo& type);

// A found object or component that is being destroyed reads as absent.
engine::Value live(engine::Value v);

}  // namespace console
