#pragma once
// Shows the level panel of the chapter last chosen when the menu scene opens, so a player
// coming back from a race lands on the chapter they played.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class SELECTION_CHECKER : public engine::Component {
  ENGINE_COMPONENT(SELECTION_CHECKER)
  engine::Ref<engine::SceneObject> levelselectionforchapter1;
  engine::Ref<engine::SceneObject> levelselectionforchapter2;

  void on_start() override;
};
