// What every race of the game puts on the screen around the race itself: the minimap's
// markers, and the player's progress counted along the course of the level shown.
#include "game/race/GameManager.h"
#include "game/race/PositionCalculator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/waypoints.h"
#include "tests/race/race_courses.h"

namespace {

class RaceScreen : public race_courses::RaceTest {};

bool draws(const render::Camera& c, const render::MeshRenderer& r) {
  return r.layer < 0 || r.layer >= 32 || (c.cullingMask & (1u << r.layer));
}

TEST_P(RaceScreen, MapMarkersAreDrawnByTheMapCameraAlone) {
  load();
  auto* gm = GameManager::instance.get();
  ASSERT_TRUE(gm && gm->map_cam);
  const auto* map = gm->map_cam->get_component<render::Camera>();
  ASSERT_NE(map, nullptr);
  int markers = 0;
  for (auto* r : world().find_components<render::MeshRenderer>()) {
    const std::string& name = r->object().name();
    if (name.size() < 6 || name.compare(name.size() - 6, 6, "Marker") != 0) continue;
    ++markers;
    for (auto* cam : world().find_components<render::Camera>())
      EXPECT_EQ(draws(*cam, *r), cam == map) << cam->object().name() << " and " << name;
  }
  EXPECT_GT(markers, 0);
}

TEST_P(RaceScreen, ThePlayersProgressFollowsTheCourseShownWithoutLookingItUp) {
  load();
  for (int i = 0; i < 5; ++i) step();
  auto* calc = player_->object().get_component<PositionCalculator>();
  ASSERT_NE(calc, nullptr);
  ASSERT_TRUE(calc->waypointsContainer);
  // The container of the level on screen, not of another level of the scene.
  EXPECT_TRUE(calc->waypointsContainer->object().active_in_hierarchy());
  EXPECT_EQ(engine::log().count("Waypoints Container Couldn't Found!"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Courses, RaceScreen,
                         testing::ValuesIn(race_courses::all([](scenes::Race) { return true; })),
                         race_courses::name_of);

}  // namespace
