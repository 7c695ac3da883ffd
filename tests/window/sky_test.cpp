// The sky's quad: each corner carries the direction the view looks in there, which the pixels
// between interpolate.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/sky.h"
#include "platform/render/views.h"
#include "tests/support/expect_vec.h"

namespace {

using engine::Vec3;

using testing_support::expect_near;

render::View view(bool orthographic) {
  render::View v;
  v.orthographic = orthographic;
  v.eye = Vec3(0, 2, 0);
  v.view = render::view_matrix(v.eye, engine::Quat(1, 0, 0, 0));
  v.projection = orthographic ? glm::ortho(-16.0f, 16.0f, -9.0f, 9.0f, 0.3f, 1000.0f)
                              : glm::perspective(glm::radians(90.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
  v.forward = Vec3(0, 0, 1);
  return v;
}

TEST(Sky, TheCornersLookThroughTheCornersOfTheView) {
  const auto corners = render::sky_corners(view(false));
  const glm::vec2 ndc[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(corners[i].ndc, ndc[i]) << i;
    // Forward along z, 45 degrees up or down at the top and bottom edges, wider to the sides.
    const Vec3 d = glm::normalize(corners[i].direction);
    const Vec3 want = glm::normalize(Vec3(ndc[i].x * 16.0f / 9.0f, ndc[i].y, 1));
    expect_near(d, want, "corner");
  }
  // Between two corners the interpolated direction still points through that part of the
  // screen: halfway up the left edge is level.
  const Vec3 left_middle = (corners[0].direction + corners[2].direction) * 0.5f;
  EXPECT_NEAR(glm::normalize(left_middle).y, 0, 1e-4f);

  // A map looks one way from every pixel.
  for (const auto& c : render::sky_corners(view(true))) expect_near(c.direction, Vec3(0, 0, 1), "map");
}

}  // namespace
