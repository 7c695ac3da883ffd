#pragma once
// What the classic menu needs beside its components: the popup template it hands to the ad
// manager, and index and coin arithmetic that cannot leave its range.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/type_info.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// Objects made from a template at run time (the cross-promotion popup): the builder a scene
// hands over, and a name for the inspector. An empty template makes nothing.
struct ObjectTemplate {
  ENGINE_RECORD(ObjectTemplate)
  std::string name;
  std::function<engine::SceneObject&(engine::World&)> make;

  explicit operator bool() const { return static_cast<bool>(make); }
  // One copy, built the way a scene is (created callbacks once every field is filled in);
  // null for an empty template.
  engine::SceneObject* instantiate(engine::World& world) const;
};

// An index from a button or a caller, brought into 0..count-1 with a log line naming `what`
// when it was outside; -1 (also logged) when there is nothing to index.
int classic_index(std::string_view what, int value, std::size_t count);

// a - b held at the int range: prices and balances from the editor or the store never wrap.
int sat_sub(int a, int b);

}  // namespace game
