#pragma once
// A button's way out of the classic menu into another scene (the garage), behind a loading
// overlay.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class SceneLink : public engine::Component {
  ENGINE_COMPONENT(SceneLink)
  std::string scene;
  engine::Ref<engine::SceneObject> loading;

  // Shows the overlay and starts loading `scene`.
  void Load();
};
