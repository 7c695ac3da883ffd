// What the active light maps do to the scene's light, and whose they are.
#include <cmath>
#include <limits>

#include "platform/render/light_sets.h"
#include "tests/support/fixture.h"

namespace {

// Checks how the active light maps become one tint for the scene's light. Starting from white,
// each entry contributes its colour times its brightness, and the entries are multiplied together.
// A set is handed over with an owner object and lasts only as long as that owner.
class LightSets : public testing_support::WorldTest {
 protected:
  render::LightmapData map(engine::Color tint, float brightness) {
    render::LightmapData d;
    d.lightmapColor = {"map", tint, brightness};
    return d;
  }
  engine::SceneObject& owner() { return world().create_object("owner"); }
};

TEST_F(LightSets, TheActiveSetTintsTheLightAndNoSetLeavesItWhite) {
  EXPECT_EQ(render::light_tint(world()), engine::Vec3(1));
  auto& settings = render::lightmap_settings(world());
  auto& o = owner();
  settings.set_lightmaps({map({1, 0.5f, 0.25f, 1}, 2)}, o);
  engine::Vec3 t = render::light_tint(world());
  EXPECT_FLOAT_EQ(t.x, 2);
  EXPECT_FLOAT_EQ(t.y, 1);
  EXPECT_FLOAT_EQ(t.z, 0.5f);
  // Several entries multiply.
  settings.set_lightmaps({map({1, 1, 1, 1}, 0.5f), map({0.5f, 1, 1, 1}, 1)}, o);
  // Red is 0.5 * 0.5 = 0.25, half from the first map's brightness and half from the second's tint.
  // Green is 0.5 * 1 = 0.5.
  t = render::light_tint(world());
  EXPECT_FLOAT_EQ(t.x, 0.25f);
  EXPECT_FLOAT_EQ(t.y, 0.5f);
  // Replacing a set counts as a switch even when the owner is the same.
  EXPECT_EQ(settings.switches(), 2);
}

TEST_F(LightSets, BadMapsDarkenInsteadOfPoisoningTheFrame) {
  auto& o = owner();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float b : {nan, inf, -1.0f}) {
    render::lightmap_settings(world()).set_lightmaps({map({1, 1, 1, 1}, b)}, o);
    EXPECT_EQ(render::light_tint(world()), engine::Vec3(0)) << b;
  }
  // Only the bad channels go dark: the NaN red and the negative green become 0, while blue stays 1
  // * 1 = 1.
  render::lightmap_settings(world()).set_lightmaps({map({nan, -2, 1, 1}, 1)}, o);
  EXPECT_EQ(render::light_tint(world()), engine::Vec3(0, 0, 1));
}

TEST_F(LightSets, ASetIsGoneOnceItsOwnerIs) {
  auto& o = owner();
  render::lightmap_settings(world()).set_lightmaps({map({0.5f, 0.5f, 0.5f, 1}, 1)}, o);
  EXPECT_EQ(render::lightmap_settings(world()).lightmaps().size(), 1u);
  world().destroy(o);
  frames(1);
  EXPECT_TRUE(render::lightmap_settings(world()).lightmaps().empty());
  EXPECT_EQ(render::light_tint(world()), engine::Vec3(1));
}

}  // namespace
