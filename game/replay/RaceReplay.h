#pragma once
// A race scene's link to its recording: the scene binds the nitro, pause and resume buttons,
// the player's side of the lap line and the level's result events to these operations. The
// scene's end ends the recording. A replay shows its banner.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class RaceReplay : public engine::Component {
  ENGINE_COMPONENT(RaceReplay)
  engine::Ref<engine::SceneObject> banner;  // shown while a replay plays

  void Nitro();
  void Pause();
  void Resume();
  void LapLine();
  void Complete();
  void Fail();

  void on_start() override;
  // Late, and made after the scene's other components: the frame is over for the race.
  void on_late_frame() override;
  void on_destroyed() override;
};
