#pragma once
// A level map: a marker placed at the level reached, and that level's button opened (with its
// unlock animation and, the first time, a sound) once its waiting time has passed.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class Uiwaypoint : public engine::Component {
  ENGINE_COMPONENT(Uiwaypoint)

 private:
  std::vector<engine::Ref<engine::SceneObject>> waypoints;
  engine::Ref<engine::SceneObject> Object;

 public:
  std::vector<engine::Ref<anim::Animator>> LockAnimator;
  float TimeLock = 0;
  std::vector<float> DestinatedTimeLock;
  std::vector<engine::Ref<ui::Button>> LevelBtns;

 private:
  float moveSpeed = 2;

 public:
  int waypointIndex = 0;

 private:
  bool SoundPlay = false;

 public:
  void on_start() override;
  void on_frame() override;
  // Scene building fills in the private map fields, as an editor would.
  void set_map(std::vector<engine::Ref<engine::SceneObject>> points, engine::SceneObject* marker);
};
