#pragma once
// Tells a player who drives against the course direction: once the player's car has moved
// backwards along the course for more than `delay` seconds, `warning` shows, and it stays up
// until the car drives along the course again or, standing, faces its direction. Backing up
// counts as driving the wrong way; a spin that ends facing the right way does not.
#include "game/race/GameManager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/course.h"
#include "platform/vehicle/waypoints.h"

class WrongWay : public engine::Component {
  ENGINE_COMPONENT(WrongWay)
  engine::Ref<GameManager> obj;  // gives the player's car
  engine::Ref<vehicle::WaypointsContainer> waypointsContainer;
  engine::Ref<engine::SceneObject> warning;  // "WRONG WAY"
  float delay = 2;                           // seconds of driving against the course first
  float against = 0;                         // seconds it has been driving against the course
  bool showing = false;

  void on_frame() override;

 private:
  void show(bool on);

  vehicle::CourseLine line_;
  engine::Ref<engine::SceneObject> car_;
  engine::Vec3 last_{0};
};
