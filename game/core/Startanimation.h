#pragma once
// The intro: 32 s after its start the intro object is hidden and `GameStart` shown; the skip
// button does the same at once. Skipping leaves the timed step running, so at 32 s the two
// switches are made again.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

class Startanimation : public engine::Component {
  ENGINE_COMPONENT(Startanimation)
  engine::Ref<engine::SceneObject> Animationobj;
  engine::Ref<engine::SceneObject> GameStart;

  void Skip();
  void on_start() override;

 private:
  engine::Routine intro();
  void end_intro();
};
