// The particle pool and the ring of skid marks: fixed sizes, reused in turn.
#include <gtest/gtest.h>

#include "platform/anim/particles.h"
#include "platform/anim/skid_marks.h"
#include "tests/support/fixture.h"

namespace vehicle_test {
namespace {

anim::Particle lasting(float life, float size = 1) {
  anim::Particle p;
  p.life = life;
  p.size = size;
  return p;
}

TEST(ParticlePool, SpawnsBeyondItsCapacityTakeTheOldestSlot) {
  anim::ParticlePool pool(3);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(pool.spawn(lasting(10, static_cast<float>(i))));
  EXPECT_EQ(pool.alive(), 3);
  EXPECT_EQ(pool.capacity(), 3);
  // The slots hold the three spawned last; the first two were the ones given up.
  std::vector<float> sizes;
  for (const auto& p : pool.slots()) sizes.push_back(p.size);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<float>{2, 3, 4}));
}

TEST(ParticlePool, ParticlesDieAtTheEndOfTheirLivesAndTheirSlotsServeAgain) {
  anim::ParticlePool pool(4);
  pool.spawn(lasting(0.5f));
  pool.spawn(lasting(2));
  pool.step(1, engine::Vec3(0), 0);
  EXPECT_EQ(pool.alive(), 1);
  // Dead slots and live ones are reused in the same turn, and the count stays right.
  for (int i = 0; i < 4; ++i) pool.spawn(lasting(1));
  EXPECT_EQ(pool.alive(), 4);
  pool.set_capacity(0);
  EXPECT_EQ(pool.alive(), 0);
  EXPECT_FALSE(pool.spawn(lasting(1)));
}

TEST(ParticlePool, MotionFollowsGravityAndDrag) {
  anim::ParticlePool pool(1);
  anim::Particle p = lasting(10);
  p.velocity = engine::Vec3(10, 0, 0);
  p.grow = 1;
  pool.spawn(p);
  pool.step(0.5f, engine::Vec3(0, -10, 0), 1);
  const anim::Particle& q = pool.slots()[0];
  EXPECT_FLOAT_EQ(q.velocity.x, 5);
  EXPECT_FLOAT_EQ(q.velocity.y, -2.5f);
  EXPECT_FLOAT_EQ(q.size, 1.5f);
}

TEST(SkidRing, WrapsRoundKeepingTheNewestInOrder) {
  anim::SkidRing ring(3);
  for (int i = 0; i < 5; ++i) {
    anim::SkidQuad q;
    q.strength = static_cast<float>(i);
    EXPECT_TRUE(ring.lay(q));
  }
  EXPECT_EQ(ring.count(), 3);
  EXPECT_EQ(ring.laid(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ring.at(i).strength, static_cast<float>(i + 2)) << i;
  anim::SkidRing none(0);
  EXPECT_FALSE(none.lay({}));
  EXPECT_EQ(none.count(), 0);
}

using Celebration = testing_support::WorldTest;

// A won race's fireworks and confetti go up while they play, within their budgets, and stop
// once the show is over.
TEST_F(Celebration, AShowStaysWithinItsBudgetAndEnds) {
  anim::set_effects_share(world(), 1);
  auto& o = world().create_object("Show");
  for (anim::Show s : {anim::Show::fireworks, anim::Show::confetti}) {
    auto& p = o.add_component<anim::Particles>();
    p.show = s;
    p.budget = 120;
    p.duration = 3;
    p.Play();
  }
  int most = 0;
  for (int f = 0; f < 180; ++f) {
    frames(1);
    for (auto* p : o.get_components<anim::Particles>()) {
      ASSERT_LE(p->pool().alive(), p->budget);
      most = std::max(most, p->pool().alive());
    }
  }
  EXPECT_GT(most, 40);
  frames(400);
  for (auto* p : o.get_components<anim::Particles>()) EXPECT_EQ(p->pool().alive(), 0);
}

}  // namespace
}  // namespace vehicle_test
