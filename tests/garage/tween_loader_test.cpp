// Tweens and the scene loader.
#include <cmath>

#include "platform/anim/tween.h"
#include "platform/ui/scene_loader.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

// Exercises tweens on scene objects and interface widgets, the easing curves, and the loader that
// switches scenes behind a progress screen. Both fixtures run a test world whose clock moves only
// through wait() and frames(), so a test starts an operation, advances time and reads the result.
// Tweens follow the world's time scale and stand still when it is zero, while the loader carries
// on. A tween belongs to its object: it ends on time, by cancelling, or when the object is
// destroyed.
class Tweens : public testing_support::WorldTest {
 protected:
  engine::SceneObject& thing() { return world().create_object("Thing"); }
};

TEST_F(Tweens, EachKindReachesItsTargetAfterItsDurationAndCallsBackOnce) {
  auto& a = thing();
  auto& b = thing();
  auto& c = thing();
  auto& d = thing();
  b.set_local_scale(Vec3(2));
  c.set_local_position(Vec3(1, 2, 3));
  int done = 0;
  anim::move_local_x(a, 10, 0.5f, [&] { ++done; });
  anim::scale_z(b, 0, 0.5f, [&] { ++done; });
  anim::move_local(c, Vec3(-1, 0, 5), 0.5f);
  anim::move(d, Vec3(4, 4, 4), 0.5f);
  wait(0.25);
  EXPECT_GT(a.local_position().x, 0);
  EXPECT_LT(a.local_position().x, 10);
  EXPECT_EQ(done, 0);
  // The waits add up to 0.55 s, just past the 0.5 s duration, so the exact targets must be
  // reached.
  wait(0.3);
  EXPECT_EQ(a.local_position(), Vec3(10, 0, 0));
  EXPECT_EQ(b.local_scale(), Vec3(2, 2, 0));
  EXPECT_EQ(c.local_position(), Vec3(-1, 0, 5));
  EXPECT_EQ(d.position(), Vec3(4, 4, 4));
  // Two of the four tweens were given a callback; the five further frames show that neither runs
  // again.
  EXPECT_EQ(done, 2);
  frames(5);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(anim::running_tweens(world()), 0u);
}

TEST_F(Tweens, StartInTheNextFrameAndStandStillWithTheGame) {
  auto& a = thing();
  anim::move_local_y(a, 1, 1);
  world().set_time_scale(0);
  // Twice the tween's duration passes, yet at time scale 0 it makes no progress and must still
  // need its full second afterwards.
  wait(2);
  EXPECT_EQ(a.local_position().y, 0);
  world().set_time_scale(1);
  wait(1.05);
  EXPECT_EQ(a.local_position().y, 1);
}

TEST_F(Tweens, RotationTakesTheShortWayRound) {
  auto& a = thing();
  a.set_local_rotation(engine::quat_from_euler(Vec3(0, 170, 0)));
  // From 170 to -170 is 20 degrees through 180 but 340 through 0. Linear easing puts the halfway
  // point at exactly 180.
  anim::rotate_local(a, Vec3(0, -170, 0), 1, {}, anim::Ease::linear);
  wait(0.5);
  // Halfway the short way (through 180), not the long way (through 0).
  float y = a.local_euler_angles().y;
  EXPECT_NEAR(std::fabs(std::remainder(y - 180.0f, 360.0f)), 0, 0.5);
  wait(0.6);
  // The target may read back as 190; 190 + 170 = 360, which the remainder turns into 0.
  EXPECT_NEAR(std::remainder(a.local_euler_angles().y + 170.0f, 360.0f), 0, 1e-2);
}

TEST_F(Tweens, ADestroyedObjectDropsItsTweenWithoutTheCallback) {
  auto& a = thing();
  bool called = false;
  anim::scale(a, Vec3(3), 0.2f, [&] { called = true; });
  frames(2);
  world().destroy(a);
  wait(0.5);
  EXPECT_FALSE(called);
  EXPECT_EQ(anim::running_tweens(world()), 0u);
}

TEST_F(Tweens, CancelledTweensStopWhereTheyAre) {
  auto& a = thing();
  auto id = anim::move_local_x(a, 10, 1);
  anim::scale_x(a, 5, 1);
  wait(0.5);
  anim::cancel(world(), id);
  float x = a.local_position().x;
  // Only the move was cancelled by its id, so the scale still counts as running until
  // cancel_all().
  EXPECT_TRUE(anim::is_tweening(a));
  anim::cancel_all(a);
  wait(1);
  EXPECT_EQ(a.local_position().x, x);
  EXPECT_FALSE(anim::is_tweening(a));
}

TEST_F(Tweens, InterfaceControlsMoveByTheirWidget) {
  auto& o = thing();
  auto& w = o.add_component<ui::Widget>();
  w.anchored_position = engine::Vec2(100, 50);
  // A widget's position is read from its anchor, so the target is 100 + 850 = 950 and the object's
  // own position stays untouched.
  anim::move_local_x(o, anim::local_position(o).x + 850, 0.1f);
  wait(0.2);
  EXPECT_EQ(w.anchored_position, engine::Vec2(950, 50));
  EXPECT_EQ(o.local_position(), Vec3(0));
}

TEST_F(Tweens, ACallbackMayStartTheNextTween) {
  auto& a = thing();
  anim::move_local_x(a, 1, 0.1f, [&] { anim::move_local_x(a, 2, 0.1f); });
  // Long enough for two 0.1 s tweens in a row, each starting a frame after it is made.
  wait(0.35);
  EXPECT_EQ(a.local_position().x, 2);
}

TEST(Easing, EveryCurveRunsFromStartToEnd) {
  for (auto e : {anim::Ease::linear, anim::Ease::in_quad, anim::Ease::out_quad, anim::Ease::in_out_quad,
                 anim::Ease::out_cubic, anim::Ease::in_out_sine}) {
    EXPECT_NEAR(anim::ease(e, 0), 0, 1e-6);
    EXPECT_NEAR(anim::ease(e, 1), 1, 1e-6);
    // Input past the end is held at 1, so a late frame cannot overshoot the target.
    EXPECT_NEAR(anim::ease(e, 2), 1, 1e-6);
  }
}

class Loader : public testing_support::WorldTest {
 protected:
  Loader() {
    world().scenes().add(0, "Menu", [](engine::World&) {});
    // The created object is the evidence that the scene's builder really ran.
    world().scenes().add(1, "Track", [](engine::World& w) { w.create_object("Track Content"); });
    world().change_scene_now(0);
    world().build([&] {
      screen = &world().create_object("Screen");
      screen->set_active(false);
      loader = &world().create_object("Loader").add_component<ui::SceneLoader>();
      loader->screen = screen;
      loader->bar = &world().create_object("Bar").add_component<ui::Image>();
      loader->percent = &world().create_object("Percent").add_component<ui::Label>();
    });
    frames(1);
  }
  engine::SceneObject* screen = nullptr;
  ui::SceneLoader* loader = nullptr;
};

TEST_F(Loader, ShowsTheScreenFillsTheBarAndSwitchesScenes) {
  loader->LoadScene("Track");
  EXPECT_TRUE(screen->active_self());
  EXPECT_EQ(loader->percent->text, "0%");
  float last = 0;
  // Progress may pause but not fall back, and after these 30 frames the old scene must still be
  // active.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    EXPECT_GE(loader->progress, last);
    last = loader->progress;
  }
  EXPECT_EQ(world().active_scene_name(), "Menu");
  loader->LoadScene("Menu");  // ignored while one load runs
  wait(1);
  EXPECT_EQ(world().active_scene_name(), "Track");
  EXPECT_NE(world().find_object("Track Content"), nullptr);
}

TEST_F(Loader, KeepsGoingWhileTheGameIsPaused) {
  world().set_time_scale(0);
  loader->LoadScene("Track");
  // The loader runs on unscaled time; otherwise a load begun from a paused game would never
  // finish.
  wait(1.2);
  EXPECT_EQ(world().active_scene_name(), "Track");
}

TEST_F(Loader, AnUnknownSceneIsLoggedAndNothingIsShown) {
  loader->LoadScene("Nowhere");
  EXPECT_FALSE(screen->active_self());
  EXPECT_FALSE(loader->loading);
  EXPECT_EQ(engine::log().count("no scene named \"Nowhere\" in the build list"), 1u);
  // Longer than a normal load takes here, so a switch that was merely delayed would show up.
  wait(1.5);
  EXPECT_EQ(world().active_scene_name(), "Menu");
}

}  // namespace
