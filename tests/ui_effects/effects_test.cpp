// The animated buttons and panels, the spinners, the scrolling arrows and the panel grid.
#include <cmath>

#include "game/ui_effects/AllPanels.h"
#include "game/ui_effects/ButtonAnimate.h"
#include "game/ui_effects/PanelAnimate.h"
#include "game/ui_effects/PanelGridView.h"
#include "game/ui_effects/Rotator.h"
#include "game/ui_effects/animatedArrow.h"
#include "game/ui_effects/rotate.h"
#include "platform/engine/log.h"
#include "platform/render/mesh.h"
#include "platform/ui/widgets.h"
#include "tests/support/expect_vec.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

using testing_support::expect_near;

// Euler angles come back in 0..360: compare them round the circle.
void expect_angles(Vec3 got, Vec3 want, const char* what) {
  for (int i = 0; i < 3; ++i) {
    // Wraps the difference into -180..180, so equal directions compare as 0 however they are
    // written. For got 270 and want -90: 360 + 540 = 900, the remainder by 360 is 180, and less
    // 180 that is 0. The 540 also keeps the dividend positive for differences down to -540, as
    // fmod keeps the dividend's sign.
    float d = std::fmod(got[i] - want[i] + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(d, 0, 1e-2) << what << ", axis " << i << ": " << got[i];
  }
}

class Effects : public testing_support::WorldTest {};

TEST_F(Effects, ButtonSlidesInFromItsSideToItsPlacePlusOffset) {
  struct Case {
    const char* what;
    ButtonAnimate::Direction from;
    Vec3 offset;
    bool widget;
    Vec3 placed, arrives;
  };
  const Vec3 home(100, 200, 0);
  // The start lies 1000 units from home along one axis: the top case starts at 200 + 1000 = 1200.
  // The offset shifts the arrival but not the start, so the fourth case starts at (1100, 200) and
  // ends at (110, 180).
  const Case cases[] = {
      {"top", ButtonAnimate::top, Vec3(0), false, {100, 1200, 0}, home},
      {"bottom", ButtonAnimate::bottom, Vec3(0), false, {100, -800, 0}, home},
      {"left", ButtonAnimate::left, Vec3(0), false, {-900, 200, 0}, home},
      {"right, offset", ButtonAnimate::right, Vec3(10, -20, 0), false, {1100, 200, 0}, {110, 180, 0}},
      {"an interface control", ButtonAnimate::top, Vec3(0), true, {100, 1200, 0}, home},
  };
  for (const auto& c : cases) {
    reset_world();
    engine::log().clear();
    auto& w = world();
    engine::SceneObject* element = nullptr;
    // The direction, offset and time are set after the component is added but inside the build,
    // and the check right after it, with no frame run, already expects the start place they lead
    // to.
    w.build([&] {
      auto& canvas = w.create_object("Canvas");
      canvas.add_component<ui::Canvas>();
      element = &w.create_object("Play", &canvas);
      if (c.widget) {
        element->add_component<ui::Button>().anchored_position = engine::Vec2(home);
      } else {
        element->set_local_position(home);
      }
      auto& a = element->add_component<ButtonAnimate>();
      a.DirectionType = c.from;
      a.offset = c.offset;
      a.Time = 0.5f;
    });
    // A control is placed by its widget, so its position is read from the canvas centre; a plain
    // object is read from its own position. Both come out in the same units, which lets the cases
    // share one table.
    auto where = [&] {
      if (c.widget) return Vec3(element->get_component<ui::Widget>()->canvas_center(), 0);
      return element->position();
    };
    expect_near(where(), c.placed, c.what);
    // The home position is logged once per button. The log is cleared at the top of the loop, so
    // the count covers this case alone.
    EXPECT_EQ(engine::log().count("(100.00, 200.00, 0.00)"), 1u) << c.what;
    // Fifteen frames are a quarter of a second, half of the 0.5 s slide, so the button must have
    // left its start and not yet be home. Fifteen more complete the slide, and the last ten show
    // that it does not overshoot or drift.
    frames(15);
    Vec3 midway = where();
    EXPECT_GT(glm::length(midway - c.placed), 1) << c.what;
    EXPECT_GT(glm::length(midway - c.arrives), 1) << c.what;
    frames(15);
    expect_near(where(), c.arrives, c.what);
    frames(10);
    expect_near(where(), c.arrives, c.what);
  }
}

TEST_F(Effects, PanelPopsFromATenthEvenWhenAlreadyFullSize) {
  // The animator sits on an object of its own and scales the panel it is handed.
  auto& panel = world().create_object("Panel");
  auto& pop = world().create_object("Animator").add_component<PanelAnimate>();
  pop.AnimateIn(&panel);
  expect_near(panel.local_scale(), Vec3(0.1f), "at once");
  frames(3);
  float partway = panel.local_scale().x;
  EXPECT_GT(partway, 0.1f);
  EXPECT_LT(partway, 1.0f);
  // Called partway through the first pop. Were that one still running, two animations would write
  // the same scale and the panel would not be back at exactly a tenth.
  pop.AnimateIn(&panel);  // restarts, and the first pop no longer pulls it
  expect_near(panel.local_scale(), Vec3(0.1f), "restarted");
  wait(0.1);
  expect_near(panel.local_scale(), Vec3(1), "full size after 0.1 s");
  frames(5);
  expect_near(panel.local_scale(), Vec3(1), "and stays");
  pop.AnimateIn(nullptr);  // a missing panel does nothing
}

TEST_F(Effects, SpinnersTurnAtTheirRates) {
  auto& target = world().create_object("Wheel");
  auto& host = world().create_object("Host");
  auto& r = host.add_component<rotate>();
  r.speed = 90;
  r.check = false;
  r.obj = &target;
  auto& spinner = world().create_object("Spinner");
  spinner.add_component<Rotator>();
  // The first frame lets both components start. The rotations are then set back to identity, so
  // the angles below come from exactly the 60 frames that follow, one second.
  frames(1);  // starts
  target.set_local_rotation(engine::Quat(1, 0, 0, 0));
  spinner.set_local_rotation(engine::Quat(1, 0, 0, 0));
  frames(60);
  expect_angles(target.local_euler_angles(), Vec3(0, 0, -90), "rotate, check false");
  expect_angles(spinner.local_euler_angles(), Vec3(1, 0, 0), "default Rotator");
  // With the flag set the turn runs the other way: half a second at 90 degrees a second adds 45 to
  // the -90 reached so far, giving -45.
  r.check = true;
  frames(30);
  expect_angles(target.local_euler_angles(), Vec3(0, 0, -45), "rotate, check true");
}

TEST_F(Effects, ArrowTextureScrollsHalfALengthASecondFollowingTheGameClock) {
  auto& arrows = world().create_object("Arrows");
  auto& material = arrows.add_component<render::MeshRenderer>();
  auto& a = arrows.add_component<animatedArrow>();
  frames(60);
  EXPECT_NEAR(a.mainTextureOffset().y, -0.5f * static_cast<float>(world().time().time), 1e-5);
  EXPECT_EQ(a.mainTextureOffset().x, 0);
  EXPECT_TRUE(a.repeats());
  // What the renderer draws: the material's own offset and wrap mode.
  EXPECT_EQ(material.mainTextureOffset, a.mainTextureOffset());
  EXPECT_TRUE(material.mainTextureRepeat);
  // The clock runs on while the object is hidden. An offset summed up frame by frame would come
  // back about half a length behind; one worked out from the game time does not.
  arrows.set_active(false);
  frames(60);
  arrows.set_active(true);
  frames(1);
  EXPECT_NEAR(a.mainTextureOffset().y, -0.5f * static_cast<float>(world().time().time), 1e-5)
      << "keeps its phase across a hide";
}

TEST_F(Effects, PanelGridFollowsTheScreenSize) {
  struct Case {
    engine::Vec2 screen;
    Vec3 car, chap, level;
  };
  const Vec3 chap_home(5, 6, 0), level_home(7, 8, 0);
  // From 1920 by 1080 upward the panels are spaced by the screen's own size. If either side is
  // smaller, as the height is in the last case, the car panel goes to 2420 and the chapter and
  // level panels keep the places they were given.
  const Case cases[] = {
      {{1920, 1080}, {1920, 0, 0}, {1920, 1080, 0}, {0, 1080, 0}},
      {{2560, 1440}, {2560, 0, 0}, {2560, 1440, 0}, {0, 1440, 0}},
      {{1280, 720}, {2420, 0, 0}, chap_home, level_home},
      {{1920, 1000}, {2420, 0, 0}, chap_home, level_home},
  };
  for (const auto& c : cases) {
    reset_world();
    auto& w = world();
    w.input().set_screen_size(c.screen);
    auto& canvas = w.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    auto panel = [&](const char* name, Vec3 at) -> engine::SceneObject& {
      auto& p = w.create_object(name, &canvas);
      p.add_component<ui::Image>().anchored_position = engine::Vec2(at);
      return p;
    };
    auto& main = panel("Main", Vec3(0));
    // Placed off the grid on purpose: both coordinates must be overwritten, including the y that
    // ends at 0.
    auto& car = panel("Car", Vec3(1, 2, 0));
    auto& chap = panel("Chap", chap_home);
    auto& level = panel("Level", level_home);
    auto& grid = canvas.add_component<AllPanels>();
    grid.MainPanel = &main;
    grid.CarPanel = &car;
    grid.ChapPanel = &chap;
    grid.LevelPanel = &level;
    frames(1);
    auto at = [](engine::SceneObject& p) {
      return Vec3(p.get_component<ui::Widget>()->anchored_position, 0);
    };
    expect_near(at(main), Vec3(0), "main stays");
    expect_near(at(car), c.car, "car");
    expect_near(at(chap), c.chap, "chapter");
    expect_near(at(level), c.level, "level");
  }
}

// The view over the grid: the panel shown comes to the middle (at once on the first frame,
// then easing), the main panel is never moved, and with no grid panel shown the view goes
// back to the main panel's place.
TEST_F(Effects, PanelGridViewBringsTheShownPanelToTheMiddle) {
  auto& w = world();
  // A screen below the grid's full size, so the car panel's grid place is (2420, 0) and the
  // chapter panel stays at (2420, 1080).
  w.input().set_screen_size({1280, 720});
  engine::SceneObject *main = nullptr, *car = nullptr, *chap = nullptr;
  PanelGridView* view = nullptr;
  w.build([&] {
    auto& canvas = w.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    auto panel = [&](const char* name, Vec3 at, bool shown) -> engine::SceneObject& {
      auto& p = w.create_object(name, &canvas);
      p.add_component<ui::Image>().anchored_position = engine::Vec2(at);
      p.set_active(shown);
      return p;
    };
    main = &panel("Main", Vec3(0), false);
    car = &panel("Car", Vec3(0), false);
    chap = &panel("Chap", Vec3(2420, 1080, 0), true);
    auto& grid = canvas.add_component<AllPanels>();
    grid.MainPanel = main;
    grid.CarPanel = car;
    grid.ChapPanel = chap;
    view = &canvas.add_component<PanelGridView>();
    // The main panel is left out of the list: the view moves the panels listed here.
    view->Panels = {car, chap};
  });
  auto at = [](engine::SceneObject* p) { return Vec3(p->get_component<ui::Widget>()->anchored_position, 0); };
  frames(1);
  expect_near(at(chap), Vec3(0), "the panel shown at start is there at once");
  // Each panel stands at its grid place less the view's. With the view at the chapter's (2420,
  // 1080), the car panel is at (2420 - 2420, 0 - 1080).
  expect_near(at(car), Vec3(0, -1080, 0), "the others keep their grid places around it");

  // The view's target drops from (2420, 1080) to (2420, 0), so the car panel rises from -1080
  // towards 0 and one frame must leave it in between.
  chap->set_active(false);
  car->set_active(true);
  frames(1);
  Vec3 first = at(car);
  EXPECT_GT(first.y, -1080);
  EXPECT_LT(first.y, 0) << "eases, not jumps";
  frames(120);
  expect_near(at(car), Vec3(0), "car panel in the middle");
  expect_near(at(chap), Vec3(0, 1080, 0), "chapter panel a screen above");
  expect_near(at(main), Vec3(0), "the main panel is not moved");

  // No listed panel is active now, so the view returns to the origin and the car panel is back at
  // its plain grid place.
  car->set_active(false);
  main->set_active(true);
  frames(120);
  expect_near(view->view(), Vec3(0), "back at the main panel");
  expect_near(at(car), Vec3(2420, 0, 0), "grid place");
}

}  // namespace
