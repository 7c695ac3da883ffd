#pragma once
// Sets the computer cars of a level to drive at the difficulty the player chose in the menus
// (int "Difficulty"), once, when the level starts. The player's own car is not among them, also
// when a computer drives it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class RivalDifficulty : public engine::Component {
  ENGINE_COMPONENT(RivalDifficulty)
  std::vector<engine::Ref<engine::SceneObject>> cars;

  void on_start() override;
};
