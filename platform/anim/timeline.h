#pragma once
// A simple timeline player: a director plays a sequence of activation clips, each switching
// its target object on for a stretch of the timeline and off outside it, so whatever sits on
// those objects (sounds, animators, enable and disable callbacks) follows the timeline.
//
//   auto& d = obj.add_component<anim::PlayableDirector>();
//   d.duration = 4;
//   d.clips.push_back({&title, 0.5, 4});
//   d.Play();
//
// The director advances in its every-frame callback, on game time unless `unscaledTime`.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"

namespace anim {

// Active while the timeline's time t is in [start, end).
struct ActivationClip {
  ENGINE_RECORD(ActivationClip)
  engine::Ref<engine::SceneObject> target;
  double start = 0;
  double end = 0;
};

// What happens when the time reaches `duration`: stop there, or start over.
enum class WrapMode { None, Loop };

class PlayableDirector : public engine::Component {
  ENGINE_COMPONENT(PlayableDirector)
  std::vector<ActivationClip> clips;
  double duration = 0;
  WrapMode extrapolationMode = WrapMode::None;
  bool playOnAwake = false;
  bool unscaledTime = false;
  double time = 0;  // seconds into the timeline
  bool playing = false;
  int plays = 0;  // how many times Play started the timeline from its beginning

  // From the beginning, also while already playing; clips take effect at once.
  void Play();
  // Stops where it is; the clip targets stay as they are.
  void Stop();
  void Pause() { playing = false; }
  void Resume() { playing = true; }

  void on_start() override;
  void on_frame() override;

 private:
  void evaluate();
};

}  // namespace anim
