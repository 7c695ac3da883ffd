// The view's frustum test: what lies wholly outside is skipped, everything else is drawn.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/render/culling.h"
#include "platform/render/mesh.h"

namespace {

TEST(Frustum, SkipsOnlyWhatLiesWhollyOutside) {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 2, 0), glm::vec3(0, 2, -1), glm::vec3(0, 1, 0));
  const render::Frustum frustum(glm::perspective(glm::radians(60.0f), 16.0f / 9, 0.3f, 500.0f) * view);
  render::GpuMesh unit;
  unit.radius = 0.87f;  // a unit box
  auto at = [](glm::vec3 p, float scale = 1) {
    return glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(scale));
  };
  struct Case {
    const char* what;
    glm::mat4 model;
    bool seen;
  } cases[] = {
      {"ahead", at({0, 2, -20}), true},
      {"behind", at({0, 2, 20}), false},
      {"far off to the side", at({200, 2, -20}), false},
      {"beyond the far plane", at({0, 2, -600}), false},
      {"behind but big enough to reach into view", at({0, 2, 5}, 20), true},
      {"straddling the edge of the view", at({21, 2, -20}), true},
      {"not finite", at({std::numeric_limits<float>::quiet_NaN(), 0, 0}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(frustum.may_see(unit, c.model), c.seen) << c.what;
}

// A detailed mesh and its coarse copy share one switching distance: at any distance exactly one
// of them is drawn, and the camera inside a mesh's bounds always gets the detailed one.
TEST(DrawRange, ADetailedMeshAndItsCoarseCopyTakeTurns) {
  render::GpuMesh stretch;
  stretch.centre = glm::vec3(0, 0, 5);
  stretch.radius = 10;
  render::MeshRenderer detailed, coarse, plain;
  detailed.maxDistance = 100;
  coarse.minDistance = 100;
  const glm::mat4 twice = glm::scale(glm::mat4(1), glm::vec3(2));
  struct Case {
    const char* what;
    glm::mat4 model;
    glm::vec3 eye;
    float distance;
  } cases[] = {
      {"inside the bounds", glm::mat4(1), {0, 0, 0}, 0},
      {"just outside", glm::mat4(1), {0, 0, 16}, 1},
      {"far off", glm::mat4(1), {0, 0, 205}, 190},
      {"bounds scaled with the object", twice, {0, 0, 60}, 30},
      {"not finite", glm::mat4(1), {std::numeric_limits<float>::infinity(), 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const float d = render::nearest_distance(stretch, c.model, c.eye);
    EXPECT_NEAR(d, c.distance, 1e-3f) << c.what;
    EXPECT_NE(render::in_draw_range(detailed, d), render::in_draw_range(coarse, d)) << c.what;
    EXPECT_TRUE(render::in_draw_range(plain, d)) << c.what;
  }
  EXPECT_TRUE(render::in_draw_range(detailed, 99.9f));
  EXPECT_FALSE(render::in_draw_range(detailed, 100));
  EXPECT_TRUE(render::in_draw_range(coarse, 100));
}

}  // namespace
