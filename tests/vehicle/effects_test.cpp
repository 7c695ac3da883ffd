// A car's effects: what its tyres, body and nitro throw off, within each effect's budget, and
// nothing at all where nothing draws them.
#include <string>
#include <vector>

#include "platform/anim/particles.h"
#include "platform/anim/skid_marks.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/quality.h"
#include "platform/vehicle/car_effects.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

class Effects : public VehicleTest {
 protected:
  // Full throttle and full lock from a standstill: the rear tyres spin, then the car slides
  // round in circles.
  void slide() {
    hold(Role::gas);
    hold(Role::right);
  }
  void attach(float share) {
    vehicle::attach_effects(world());
    anim::set_effects_share(world(), share);
  }
};

anim::Particles* emitter(CarController& c, const char* name) {
  auto* o = c.object().child(name);
  return o ? o->get_component<anim::Particles>() : nullptr;
}

anim::SkidMarks* marks(engine::World& w) {
  auto* o = w.find_object("Skid Marks");
  return o ? o->get_component<anim::SkidMarks>() : nullptr;
}

TEST_F(Effects, ASlidingCarSmokesAndMarksTheRoadWithinTheBudgets) {
  flat_ground();
  auto& c = car();
  attach(1);
  slide();
  int most_smoke = 0;
  for (int f = 0; f < 600; ++f) {
    frames(1);
    auto* smoke = emitter(c, "Tyre Smoke");
    ASSERT_NE(smoke, nullptr);
    ASSERT_LE(smoke->pool().alive(), smoke->budget);
    most_smoke = std::max(most_smoke, smoke->pool().alive());
    if (auto* m = marks(world())) {
      ASSERT_LE(m->ring().count(), m->budget);
    }
  }
  EXPECT_GT(most_smoke, 10);
  ASSERT_NE(marks(world()), nullptr);
  // Ten seconds of circles lay more marks than the ring keeps: it wrapped, and holds its budget.
  EXPECT_GT(marks(world())->ring().laid(), static_cast<std::uint64_t>(marks(world())->budget));
  EXPECT_EQ(marks(world())->ring().count(), marks(world())->budget);
}

TEST_F(Effects, TheNitroLightsTheFlameAndTheShimmerOnlyWhileItBurns) {
  flat_ground();
  auto& c = car();
  attach(1);
  hold(Role::gas);
  hold(Role::boost);
  auto lit = [&] {
    int n = 0;
    for (auto* f : world().find_components<anim::Flame>()) n += f->lit;
    return n;
  };
  auto flames = [&] { return static_cast<int>(world().find_components<anim::Flame>().size()); };
  for (int f = 0; f < 300; ++f) {
    frames(1);
    auto* shimmer = emitter(c, "Heat Shimmer");
    ASSERT_NE(shimmer, nullptr);
    ASSERT_LE(shimmer->pool().alive(), shimmer->budget);
  }
  // A flame at each of the design's pipes.
  EXPECT_EQ(flames(), static_cast<int>(vehicle::exhaust_outlets(0).size()));
  EXPECT_EQ(lit(), flames());
  EXPECT_GT(emitter(c, "Heat Shimmer")->pool().alive(), 0);
  hold(Role::boost, false);
  frames(60);
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(emitter(c, "Heat Shimmer")->pool().alive(), 0);
}

TEST_F(Effects, ACarScrapingAWallStrikesSparks) {
  flat_ground();
  // A wall along the car's left, leaning into which the car drives.
  auto& wall = world().create_object("Wall");
  wall.set_position(Vec3(-2.2f, 1, 60));
  wall.set_local_scale(Vec3(1, 2, 140));
  wall.add_component<physics::BoxCollider>();
  auto& c = car();
  attach(1);
  hold(Role::gas);
  int most = 0;
  for (int f = 0; f < 240; ++f) {
    hold(Role::left, f % 30 < 10);
    frames(1);
    auto* sparks = emitter(c, "Sparks");
    ASSERT_LE(sparks->pool().alive(), sparks->budget);
    most = std::max(most, sparks->pool().alive());
  }
  EXPECT_GT(most, 0);
}

// Spray is thrown up where the rear tyres roll off the road, of what they roll on; on the road
// itself only a faint mist of the road's snow, and nothing from a bare road.
TEST_F(Effects, TheTyresSprayWhatTheyRollOnOffTheRoadAndAtMostAMistOnIt) {
  struct Case {
    const char* what;
    physics::Surface ground;
    vehicle::Spray road;
    int fewest, most;  // particles alive at full speed
    float red;         // of a live particle: the snow's white or the dust's brown
  };
  const Case cases[] = {{"bare road", physics::Surface::paved, vehicle::Spray::none, 0, 0, 0},
                        {"snow-dusted road", physics::Surface::paved, vehicle::Spray::snow, 1, 10, 0.95f},
                        {"snow", physics::Surface::snow, vehicle::Spray::snow, 20, 40, 0.95f},
                        {"gravel", physics::Surface::gravel, vehicle::Spray::none, 20, 40, 0.72f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    reset_world();
    auto& g = world().create_object("Ground");
    g.set_position(Vec3(0, -0.5f, 0));
    g.set_local_scale(Vec3(8000, 1, 8000));
    g.add_component<physics::BoxCollider>().surface = k.ground;
    world().create_object("Track").add_component<vehicle::RoadSurface>().spray = k.road;
    auto& c = car();
    attach(1);
    hold(Role::gas);
    frames(8 * 60);
    ASSERT_GT(c.forward_speed(), 25);
    int fewest = 1000, most = 0;
    float red = 0;
    for (int f = 0; f < 60; ++f) {
      frames(1);
      const anim::ParticlePool& pool = emitter(c, "Road Spray")->pool();
      fewest = std::min(fewest, pool.alive());
      most = std::max(most, pool.alive());
      for (const anim::Particle& p : pool.slots())
        if (p.alive()) red = p.color.r;
    }
    EXPECT_GE(fewest, k.fewest);
    EXPECT_LE(most, k.most);
    EXPECT_FLOAT_EQ(red, k.red);
  }
}

// Where nothing draws (headless: never attached) or at the lowest quality, a car carries no
// effects and leaves no marks; a reduced share keeps a reduced budget.
TEST_F(Effects, TheShareOfTheWorldDecidesWhatIsSpawned) {
  struct Case {
    const char* what;
    float share;
    bool made;
  };
  const Case cases[] = {{"headless", -1, false},
                        {"lowest quality", render::quality_settings(3).effects, false},
                        {"medium quality", render::quality_settings(2).effects, true}};
  for (const Case& k : cases) {
    reset_world();
    flat_ground();
    auto& c = car();
    if (k.share >= 0) attach(k.share);
    slide();
    int most = 0;
    for (int f = 0; f < 300; ++f) {
      frames(1);
      if (auto* smoke = emitter(c, "Tyre Smoke")) most = std::max(most, smoke->pool().alive());
    }
    EXPECT_EQ(emitter(c, "Tyre Smoke") != nullptr, k.made) << k.what;
    EXPECT_EQ(c.object().get_component<vehicle::CarEffects>() != nullptr, k.made) << k.what;
    EXPECT_EQ(marks(world()) != nullptr, k.made) << k.what;
    if (k.made) {
      EXPECT_GT(most, 0) << k.what;
      EXPECT_LE(most, static_cast<int>(std::lround(48 * k.share))) << k.what;
    }
  }
}

// The effects read the car and never push it: the same drive ends in the same place, to the
// bit, with them on and off.
TEST_F(Effects, TheEffectsLeaveTheDrivingAsItWas) {
  std::vector<Vec3> ends;
  for (float share : {0.0f, 1.0f}) {
    reset_world();
    flat_ground();
    auto& c = car();
    if (share > 0) attach(share);
    slide();
    hold(Role::boost);
    frames(240);
    ends.push_back(c.object().position());
  }
  EXPECT_EQ(ends[0], ends[1]);
}

}  // namespace
}  // namespace vehicle_test
