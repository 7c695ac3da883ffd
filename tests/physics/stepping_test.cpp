// The fixed-rate clock: how many steps frames run, time scale, the cap on steps per frame, and
// results that depend only on the game time that passed.
#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/stepper.h"
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

using physics::plan_steps;

TEST(StepPlan, WholeStepsAreRunAndTheRestCarriedOrDropped) {
  struct Case {
    const char* name;
    double carry, delta;
    int steps;
    double left, dropped;
  };
  const double h = 1.0 / 120;
  const Case cases[] = {
      {"a 60 Hz frame holds two steps", 0, 1.0 / 60, 2, 0, 0},
      {"a 30 Hz frame holds four", 0, 1.0 / 30, 4, 0, 0},
      {"a short frame waits", 0, 1.0 / 144, 0, 1.0 / 144, 0},
      {"until the carry fills a step", 1.0 / 144, 1.0 / 144, 1, 2.0 / 144 - h, 0},
      {"a long frame stops at the cap", 0, 1.0, 8, 0, 1.0 - 8 * h},
      {"negative time runs nothing", 0.001, -1, 0, 0.001, 0},
      {"NaN time runs nothing", 0.001, std::nan(""), 0, 0.001, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = plan_steps(c.carry, c.delta, h, 8);
    EXPECT_EQ(p.steps, c.steps);
    EXPECT_NEAR(p.carry, c.left, 1e-12);
    EXPECT_NEAR(p.dropped, c.dropped, 1e-12);
  }
}

TEST(StepPlan, SixtyHertzFramesNeverLoseAStepToRounding) {
  double carry = 0;
  int total = 0;
  for (int i = 0; i < 100000; ++i) {
    auto p = plan_steps(carry, 1.0 / 60, 1.0 / 120, 8);
    ASSERT_EQ(p.steps, 2) << "frame " << i;
    carry = p.carry;
    total += p.steps;
  }
  EXPECT_EQ(total, 200000);
}

class Stepping : public PhysicsTest {};

TEST_F(Stepping, TimeScaleZeroFreezesTheWorld) {
  auto& rb = box_body(world(), "Box", {0, 10, 0});
  frames(10);
  Vec3 at = rb.object().position();
  Vec3 v = rb.velocity();
  auto steps = sim().steps();
  world().set_time_scale(0);
  frames(60);
  EXPECT_EQ(rb.object().position(), at);
  EXPECT_EQ(rb.velocity(), v);
  EXPECT_EQ(sim().steps(), steps);
  world().set_time_scale(0.5);
  frames(60);
  EXPECT_EQ(sim().steps(), steps + 60) << "half speed: one step per 60 Hz frame";
  EXPECT_LT(rb.object().position().y, at.y);
}

// Moves its kinematic body back and forth by game time.
struct Sweeper : engine::Component {
  void on_frame() override {
    float t = static_cast<float>(time().time);
    object().set_position({2 * std::sin(t), 0.5f, 2});
    object().set_rotation(glm::angleAxis(t, Vec3(0, 1, 0)));
  }
};

// A few bodies tumbling onto the ground and each other; with a paddle sweeping through them,
// which follows its object frame by frame, the result depends on the frame times too.
void build_pile(engine::World& w, bool paddle = false) {
  ground_box(w);
  for (int i = 0; i < 6; ++i) {
    auto& rb = box_body(w, "Box" + std::to_string(i), {0.3f * i, 1.0f + 1.2f * i, 0.2f * (i % 2)});
    rb.object().set_rotation(glm::angleAxis(0.4f * i, glm::normalize(Vec3(1, 2, 3))));
  }
  auto& ball = w.create_object("Ball");
  ball.set_position({0.5f, 12, 0});
  ball.add_component<SphereCollider>();
  ball.add_component<RigidBody>().mass = 3;
  if (!paddle) return;
  auto& sweeper = box_body(w, "Paddle", {0, 0.5f, 2}, {3, 1, 0.3f});
  sweeper.isKinematic = true;
  sweeper.object().add_component<Sweeper>();
}

std::vector<std::pair<Vec3, Quat>> poses(engine::World& w) {
  std::vector<std::pair<Vec3, Quat>> out;
  for (auto* rb : w.find_components<RigidBody>())
    out.emplace_back(rb->object().position(), rb->object().rotation());
  return out;
}

TEST_F(Stepping, SameGameTimeInShorterOrLongerFramesGivesTheSameResult) {
  build_pile(world());
  frames(120, 1.0 / 60);
  auto steps_60 = sim().steps();
  auto at_60 = poses(world());

  reset_world();
  build_pile(world());
  frames(60, 1.0 / 30);
  EXPECT_EQ(sim().steps(), steps_60);
  EXPECT_EQ(steps_60, 240u);
  auto at_30 = poses(world());
  ASSERT_EQ(at_30.size(), at_60.size());
  for (std::size_t i = 0; i < at_30.size(); ++i) {
    EXPECT_EQ(at_30[i].first, at_60[i].first) << "body " << i;
    EXPECT_EQ(at_30[i].second, at_60[i].second) << "body " << i;
  }
}

TEST_F(Stepping, TwoWorldsStepTogetherStayBitIdentical) {
  // Run side by side, so that any state Bullet shared between worlds would show.
  engine::World other;
  build_pile(world(), true);
  build_pile(other, true);
  auto calls_a = trigger_box(world(), "Zone", {0, 1, 0}, {2, 2, 2});
  auto calls_b = trigger_box(other, "Zone", {0, 1, 0}, {2, 2, 2});
  const double dts[] = {1.0 / 60, 1.0 / 45, 1.0 / 90, 1.0 / 144};
  for (int i = 0; i < 400; ++i) {
    world().step(dts[i % 4]);
    other.step(dts[i % 4]);
  }
  auto a = poses(world());
  auto b = poses(other);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first) << "body " << i;
    EXPECT_EQ(a[i].second, b[i].second) << "body " << i;
  }
  EXPECT_EQ(*calls_a, *calls_b);
  EXPECT_FALSE(calls_a->empty());
}

TEST_F(Stepping, ALongFrameRunsAtMostTheCap) {
  box_body(world(), "Box", {0, 10, 0});
  frames(1, 2.0);
  EXPECT_EQ(sim().steps(), 8u);
}

// Where the game draws slowly, frames fall behind all the time: the log says so once for each
// scene left, and once at the end, with how many frames and how much time, never at each frame.
TEST_F(Stepping, FramesThatFellBehindAreToldOncePerSceneWithTheirCount) {
  auto counted = [](const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : engine::log().recent()) n += line.find(text) != std::string::npos;
    return n;
  };
  world().scenes().add(0, "Fast", [](engine::World&) {});
  world().scenes().add(1, "Slow", [](engine::World& w) { box_body(w, "Box", {0, 10, 0}); });
  world().change_scene_now(1);
  sim();
  frames(3, 0.5);  // each needs 60 steps of 1/120 s, eight are run: 52/120 s dropped
  frames(2, 1.0 / 60);
  EXPECT_EQ(counted("fixed steps"), 0u) << "nothing while the scene runs";
  world().change_scene_now(0);
  frames(1, 0.5);
  EXPECT_EQ(counted("fixed steps"), 1u);
  EXPECT_TRUE(logged("3 frames in Slow needed more than 8 fixed steps; 1.3 s of game time skipped"));
  frames(30, 1.0 / 60);
  EXPECT_EQ(counted("fixed steps"), 1u);
  world_.reset();
  EXPECT_TRUE(logged("1 frame in Fast needed more than 8 fixed steps; 0.433333 s of game time skipped"));
  EXPECT_EQ(counted("fixed steps"), 2u);
}

TEST_F(Stepping, TheRateIsASetting) {
  auto s = sim().settings();
  s.rate = 60;
  sim().set_settings(s);
  frames(30, 1.0 / 60);
  EXPECT_EQ(sim().steps(), 30u);
  EXPECT_DOUBLE_EQ(sim().step_length(), 1.0 / 60);
}

TEST_F(Stepping, SubstepCallbacksRunBeforeEveryStepWhileTheirOwnerIsEnabled) {
  auto& owner = world().create_object("Owner").add_component<engine::Component>();
  int calls = 0;
  double seen = 0;
  sim().on_substep(
      [&](double h) {
        ++calls;
        seen = h;
      },
      &owner);
  frames(3);
  EXPECT_EQ(calls, 6);
  EXPECT_DOUBLE_EQ(seen, 1.0 / 120);
  owner.set_enabled(false);
  frames(3);
  EXPECT_EQ(calls, 6);
  owner.set_enabled(true);
  world().destroy(owner);
  frames(3);
  EXPECT_EQ(calls, 6) << "dropped with its owner";
  int free_calls = 0;
  int id = sim().on_substep([&](double) { ++free_calls; });
  frames(1);
  sim().remove_substep(id);
  frames(1);
  EXPECT_EQ(free_calls, 2);
}

TEST_F(Stepping, ForcesLastOneFrameOrOneStep) {
  auto& rb = box_body(world(), "Box", {0, 0, 0});
  rb.useGravity = false;
  frames(1);
  // From frame code: every step of the next phase (two at 60 Hz), then gone.
  rb.add_force({10, 0, 0});
  frames(1);
  EXPECT_NEAR(rb.velocity().x, 10 * 2.0f / 120, 1e-5f);
  frames(2);
  EXPECT_NEAR(rb.velocity().x, 10 * 2.0f / 120, 1e-5f);
  // From a step's callback: that step only.
  bool once = true;
  sim().on_substep([&](double) {
    if (once) rb.add_force({0, 0, 12});
    once = false;
  });
  frames(1);
  EXPECT_NEAR(rb.velocity().z, 12.0f / 120, 1e-5f);
  // Impulses change the speed at once.
  rb.add_impulse({0, 3, 0});
  EXPECT_NEAR(rb.velocity().y, 3, 1e-5f);
}

TEST_F(Stepping, ASubstepForceHoldsABodyAgainstGravity) {
  auto& rb = box_body(world(), "Box", {0, 5, 0});
  rb.mass = 2;
  sim().on_substep([&](double) { rb.add_force({0, 2 * 9.81f, 0}); });
  frames(120);
  EXPECT_NEAR(rb.object().position().y, 5, 1e-3f);
}

}  // namespace
}  // namespace physics_test
