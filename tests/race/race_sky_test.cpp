// Each race scene sets the sky, the sun and the haze of its environment: the table's entry for
// its look, and that entry reads as the place (an overcast London, a dusk over Shanghai, a clear
// Cape Town, a low winter sun, a bleached desert sky).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/render/mesh.h"
#include "platform/render/sky.h"
#include "scenes/build_list.h"
#include "scenes/scenery.h"

namespace {

using engine::Color;

// One row per scene. The index picks the scene to load and the name confirms that the right one
// came up. The predicate judges the table's entry on its own, before any world exists, and its
// reason is printed when it fails.
struct Environment {
  const char* scene;
  int index;
  scenes::Look look;
  std::function<bool(const scenes::Weather&)> reads_as;
  const char* why;
};

// Red minus blue: positive leans to orange, negative to blue, and a grey gives 0.
float warmth(const Color& c) {
  return c.r - c.b;
}

const Environment kEnvironments[] = {
    {"London", 2, scenes::Look::london, [](const scenes::Weather& w) { return w.cloud_cover >= 0.6f; },
     "overcast"},
    {"Shanghai", 3, scenes::Look::shanghai,
     [](const scenes::Weather& w) {
       return warmth(w.horizon) > 0.4f && warmth(w.zenith) < 0 && w.sun_elevation < 20;
     },
     "violet overhead, orange at the horizon, the sun low"},
    {"CapeTown", 4, scenes::Look::capetown,
     [](const scenes::Weather& w) { return w.cloud_cover < 0.25f && w.zenith.b > 2.5f * w.zenith.r; },
     "clear and deep blue"},
    {"SampleScene", 8, scenes::Look::winter,
     [](const scenes::Weather& w) { return w.sun_elevation < 25 && w.horizon.b >= w.horizon.r; },
     "pale blue with a low sun"},
    {"DesertEnv", 9, scenes::Look::desert,
     [](const scenes::Weather& w) { return w.cloud_cover < 0.1f && warmth(w.horizon) > 0.1f && w.haze > 1; },
     "cloudless, bleached and hazy"},
};

TEST(RaceSky, EachEnvironmentSetsItsOwnSkySunAndHaze) {
  // Declared outside the loop because install is handed a bare pointer: the store has to outlive
  // each world built below.
  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  for (const Environment& e : kEnvironments) {
    SCOPED_TRACE(e.scene);
    const scenes::Weather& want = scenes::weather(e.look);
    EXPECT_TRUE(e.reads_as(want)) << e.why;

    // A fresh world for each row, so no sky or light of the previous scene can be found by the
    // search below.
    engine::World world;
    scenes::add_build_list(world.scenes());
    world.change_scene_now(e.index);
    world.step(1.0 / 60);
    // An index out of step with the build list stops here by name, instead of showing up as
    // puzzling colour differences.
    ASSERT_EQ(world.active_scene_name(), e.scene);
    const render::Sky* sky = nullptr;
    const render::Light* sun = nullptr;
    // The first active sky and the first active light win, and they may sit on different objects.
    for (const auto& o : world.objects()) {
      if (!o->active_in_hierarchy()) continue;
      if (!sky) sky = o->get_component<render::Sky>();
      if (!sun) sun = o->get_component<render::Light>();
    }
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(sun, nullptr);
    const render::SkyColors got = render::sky_colors(*sky);
    // The scene gives vectors and the table gives colours, so the channels are compared one by one
    // and alpha is left out.
    auto same = [](engine::Vec3 a, const Color& b) {
      return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f;
    };
    EXPECT_TRUE(same(got.zenith, want.zenith));
    EXPECT_TRUE(same(got.horizon, want.horizon));
    EXPECT_TRUE(same(got.clouds, want.clouds));
    EXPECT_FLOAT_EQ(got.cloud_cover, want.cloud_cover);
    EXPECT_FLOAT_EQ(got.haze, want.haze);
    EXPECT_TRUE(same({sun->color.r, sun->color.g, sun->color.b}, want.sun));
    // The light travels down at the table's elevation.
    const float elevation = glm::degrees(std::asin(-sun->object().forward().y));
    // Forward has unit length, so for a sun at 20 degrees its y is about -0.342, and the arcsine
    // of 0.342 gives the 20 back.
    EXPECT_NEAR(elevation, want.sun_elevation, 0.5f);
  }
  // Takes the pointer out before the store it refers to is destroyed at the end of the test.
  prefs::install(nullptr);
}

}  // namespace
