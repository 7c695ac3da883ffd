// The start of every race of the game: the chase camera sees the player's car and the road
// ahead of it, with no computer car in between.
#include <cmath>

#include "game/race/GameManager.h"
#include "platform/physics/raycast.h"
#include "platform/render/camera.h"
#include "tests/race/race_courses.h"

namespace {

using engine::Vec3;

class RaceStart : public race_courses::RaceTest {};

// The car a collider object belongs to, or null for the world around.
engine::SceneObject* car_of(engine::SceneObject* o) {
  while (o && !o->get_component<vehicle::CarController>()) o = o->parent();
  return o;
}

TEST_P(RaceStart, TheChaseCameraSeesThePlayersCarAndTheRoadAhead) {
  load();
  for (int i = 0; i < 10; ++i) step();  // the car is on its slot and the camera behind it
  auto* gm = GameManager::instance.get();
  ASSERT_TRUE(gm && gm->rcccam);
  engine::SceneObject& cam = gm->rcccam->object();
  const auto* view = cam.get_component<render::Camera>();
  ASSERT_NE(view, nullptr);
  engine::SceneObject& car = player_->object();
  const Vec3 eye = cam.position();
  const engine::Quat to_view = glm::inverse(cam.rotation());
  const float tan_up = std::tan(glm::radians(view->fieldOfView) / 2), tan_side = tan_up * 16 / 9;

  // Who is seen first looking from the camera at a point.
  auto first_car_towards = [&](Vec3 at, float& along) -> engine::SceneObject* {
    Vec3 ray = at - eye;
    along = glm::length(ray);
    auto hit = physics::raycast(world(), eye, ray, along);
    return hit ? car_of(hit->object) : nullptr;
  };
  // The middle of the car and the corners of its roof.
  const Vec3 fwd = car.forward(), right = car.right(), up(0, 1, 0);
  for (Vec3 offset : {up, up * 1.2f + fwd * 1.8f + right * 0.8f, up * 1.2f + fwd * 1.8f - right * 0.8f,
                      up * 1.2f - fwd * 1.8f + right * 0.8f, up * 1.2f - fwd * 1.8f - right * 0.8f}) {
    const Vec3 at = car.position() + offset;
    float along = 0;
    engine::SceneObject* seen = first_car_towards(at, along);
    EXPECT_TRUE(seen == nullptr || seen == &car) << seen->name() << " stands in front of the player's car";
    const Vec3 v = to_view * (at - eye);
    EXPECT_GT(v.z, 0);
    EXPECT_LT(std::fabs(v.x / v.z), tan_side) << "the player's car is off the screen";
    EXPECT_LT(std::fabs(v.y / v.z), tan_up) << "the player's car is off the screen";
  }
  // Nothing nearer than the player's car covers any part of the screen, nor the road ahead
  // (walls and buildings where the road turns may hide that).
  const float to_car = glm::distance(eye, car.position());
  int covered = 0;
  for (int x = -16; x <= 16; ++x)
    for (int y = -9; y <= 9; ++y) {
      Vec3 dir = cam.rotation() * glm::normalize(Vec3(tan_side * x / 16.0f, tan_up * y / 9.0f, 1));
      auto hit = physics::raycast(world(), eye, dir, to_car);
      engine::SceneObject* seen = hit ? car_of(hit->object) : nullptr;
      if (seen && seen != &car) ++covered;
    }
  EXPECT_EQ(covered, 0) << "a computer car covers part of the screen in front of the player's car";
  for (float metres : {15.0f, 30.0f, 45.0f}) {
    float along = 0;
    engine::SceneObject* seen = first_car_towards(car.position() + fwd * metres + up * 0.5f, along);
    EXPECT_TRUE(seen == nullptr || seen == &car)
        << seen->name() << " hides the road " << metres << " m ahead";
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, RaceStart,
                         testing::ValuesIn(race_courses::all([](scenes::Race) { return true; })),
                         race_courses::name_of);

}  // namespace
