// What every race of the game puts on the screen around the race itself: the minimap's
// markers, and the player's progress counted along the course of the level shown.
#include "game/race/GameManager.h"
#include "game/race/PositionCalculator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/ui_layout.h"
#include "platform/ui/interface.h"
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

bool overlap(const render::ScreenRect& a, const render::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The pause, nitro and gas controls stay on the screen and under the pointer with either
// camera and on screens of 4:3, 16:9 and 21:9; the minimap covers none of them, nor any
// other control or band of the HUD.
TEST_P(RaceScreen, TheControlsStayReachableInEveryCameraAndScreenShape) {
  load();
  ui::Interface& pointer = ui::attach_interface(world());
  auto* gm = GameManager::instance.get();
  ASSERT_TRUE(gm && gm->map_cam);
  const auto* map = gm->map_cam->get_component<render::Camera>();
  for (const char* key : {"1", "2"}) {
    world().input().queue_key_tap(key);
    step();
    for (engine::Vec2 screen :
         {engine::Vec2(1024, 768), engine::Vec2(1920, 1080), engine::Vec2(2520, 1080)}) {
      world().input().set_screen_size(screen);
      step();
      SCOPED_TRACE(std::string("camera ") + key + " at " + std::to_string(int(screen.x)) + "x" +
                   std::to_string(int(screen.y)));
      for (const char* name : {"Pause Button", "Nitro Button", "Gas Pedal"}) {
        engine::SceneObject* control = world().find_object(name);
        ASSERT_NE(control, nullptr) << name;
        ASSERT_TRUE(control->active_in_hierarchy()) << name << " is hidden";
        auto r = render::screen_rect(*control->get_component<ui::Widget>(), screen);
        ASSERT_TRUE(r);
        EXPECT_GE(r->min.x, 0) << name;
        EXPECT_GE(r->min.y, 0) << name;
        EXPECT_LE(r->max.x, screen.x) << name;
        EXPECT_LE(r->max.y, screen.y) << name;
        ui::Widget* hit = pointer.hit(r->center());
        EXPECT_TRUE(hit && (&hit->object() == control || hit->object().parent() == control))
            << name << " is covered by " << (hit ? hit->object().name() : "nothing");
      }
      if (!map || !map->is_active_and_enabled()) continue;
      const render::ScreenRect drawn{
          engine::Vec2(map->viewportOrigin.x, 1 - map->viewportOrigin.y - map->viewportSize.y) * screen,
          engine::Vec2(map->viewportOrigin.x + map->viewportSize.x, 1 - map->viewportOrigin.y) * screen};
      EXPECT_GT(drawn.max.x - drawn.min.x, 0.1f * screen.y);
      for (auto* w : world().find_components<ui::Widget>()) {
        // Labels are laid out in boxes wider than their text; the bands behind text are not.
        if (dynamic_cast<ui::Label*>(w) || w->object().name() == "Minimap" ||
            w->object().parent()->name() == "Minimap")
          continue;
        auto r = render::screen_rect(*w, screen);
        if (r && w->color.a > 0) {
          EXPECT_FALSE(overlap(*r, drawn)) << w->object().name() << " under the map";
        }
      }
    }
  }
}

// Every text on the race screen is drawn over a dark edge of itself, so it reads over a bright
// sky and snow as over the road.
TEST_P(RaceScreen, EveryTextOnTheRaceScreenIsOutlined) {
  load();
  for (int i = 0; i < 40; ++i) step();  // the standings' place is up
  const engine::Vec2 screen(1920, 1080);
  const auto cmds = render::layout_interface(world(), screen);
  int texts = 0;
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    const auto& c = cmds[i];
    if (c.kind != render::UiCommand::Kind::text) continue;
    const bool dark = c.color.r + c.color.g + c.color.b < 0.3f;
    if (dark) continue;
    ++texts;
    int edges = 0;
    for (std::size_t j = i >= 8 ? i - 8 : 0; j < i; ++j)
      if (cmds[j].kind == render::UiCommand::Kind::text && cmds[j].text == c.text &&
          cmds[j].color.r + cmds[j].color.g + cmds[j].color.b < 0.3f)
        ++edges;
    EXPECT_EQ(edges, 8) << "\"" << c.text << "\" has no outline";
  }
  EXPECT_GT(texts, 5);
}

// The bands across the top of the screen (the lead line, the goal, WRONG WAY) and the minimap
// cover none of one another at any screen shape, all of them shown at once.
TEST_P(RaceScreen, TheBandsAndTheMapLieApart) {
  load();
  for (auto& o : world().objects())
    if (o->name() == "Wrong Way" && o->parent() && o->parent()->active_in_hierarchy()) o->set_active(true);
  for (engine::Vec2 screen : {engine::Vec2(1024, 768), engine::Vec2(1920, 1080), engine::Vec2(2520, 1080)}) {
    world().input().set_screen_size(screen);
    std::vector<std::pair<std::string, render::ScreenRect>> shown;
    for (auto* w : world().find_components<ui::Widget>()) {
      const std::string& name = w->object().name();
      if (name != "Lap Lead Band" && name != "Goal Band" && name != "Wrong Way" && name != "Minimap")
        continue;
      if (auto r = render::screen_rect(*w, screen)) shown.emplace_back(name, *r);
    }
    EXPECT_GE(shown.size(), 3u);
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(overlap(shown[i].second, shown[j].second))
            << shown[i].first << " and " << shown[j].first << " at " << screen.x << "x" << screen.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, RaceScreen,
                         testing::ValuesIn(race_courses::all([](scenes::Race) { return true; })),
                         race_courses::name_of);

}  // namespace
