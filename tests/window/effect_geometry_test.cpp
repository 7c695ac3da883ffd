// What the window draws of the effects: a quad per live particle, the marks on the road, two
// cones and a glow for a lit flame, and streaks kept to the edges of the view.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/particles.h"
#include "platform/anim/skid_marks.h"
#include "platform/render/effect_geometry.h"
#include "tests/support/fixture.h"

namespace {

using EffectGeometry = testing_support::WorldTest;

TEST_F(EffectGeometry, EachLiveParticleMarkAndLitFlameIsDrawn) {
  anim::set_effects_share(world(), 1);
  auto& o = world().create_object("Effects");
  auto& smoke = o.add_component<anim::Particles>();
  auto& sparks = o.add_component<anim::Particles>();
  sparks.blend = anim::Blend::glow;
  anim::Particle p;
  p.life = 1;
  for (int i = 0; i < 3; ++i) smoke.emit(p);
  p.life = 0;  // born dead: nothing to draw
  smoke.emit(p);
  p.life = 1;
  sparks.emit(p);
  anim::skid_marks(world()).lay({});
  anim::skid_marks(world()).lay({});
  auto& flame = world().create_object("Flame").add_component<anim::Flame>();

  render::EffectGeometry g;
  render::build_effect_geometry(world(), g);
  EXPECT_EQ(g.soft.size(), 3u * 6);
  EXPECT_EQ(g.glow.size(), 1u * 6);  // the unlit flame adds nothing
  EXPECT_EQ(g.marks.size(), 2u * 6);

  flame.lit = true;
  render::build_effect_geometry(world(), g);
  // Two cones of eight triangles and the glow at the mouth, beside the spark.
  EXPECT_EQ(g.glow.size(), 6u + 2 * 8 * 3 + 6);
}

TEST(SpeedLines, NoneWithoutTheNitroAndNoneNearTheMiddleOfTheView) {
  std::vector<render::EffectVertex> v;
  render::build_speed_lines(0, 1, 16.0f / 9, v);
  EXPECT_TRUE(v.empty());
  for (std::uint32_t frame = 0; frame < 20; ++frame) {
    v.clear();
    render::build_speed_lines(1, frame, 16.0f / 9, v);
    ASSERT_FALSE(v.empty());
    for (const auto& e : v) {
      // On a circle in screen space: x is in units of the height.
      const float x = e.centre.x * 16.0f / 9, y = e.centre.y;
      EXPECT_GT(std::hypot(x, y), 0.85f) << frame;
    }
  }
}

}  // namespace
