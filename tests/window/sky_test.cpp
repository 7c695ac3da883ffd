// The sky's colours, worked out on the CPU for the corners of the grid the renderer draws.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/sky.h"
#include "platform/render/views.h"
#include "tests/support/expect_vec.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Vec3;

using testing_support::expect_near;

TEST(Sky, HorizonZenithGroundAndTheSunsGlow) {
  const render::SkyColors colors;
  render::Sun sun;
  sun.direction = glm::normalize(Vec3(0, -1, 1));  // shining down and away: behind the viewer is dark
  sun.color = Vec3(1, 0.9f, 0.8f);
  const Vec3 away = -sun.direction;  // towards the sun
  expect_near(render::sky_color(colors, sun, Vec3(0, 1, 0)),
              colors.zenith + sun.color * (std::pow(glm::dot(Vec3(0, 1, 0), away), 48.0f) * 0.35f +
                                           std::pow(glm::dot(Vec3(0, 1, 0), away), 8.0f) * 0.1f),
              "up");
  expect_near(render::sky_color(colors, sun, Vec3(0, 0, 1)), colors.horizon, "level, the sun behind");
  // A sixth of the way down the ground colour is reached and stays.
  expect_near(render::sky_color(colors, sun, glm::normalize(Vec3(0, -1, 1))), colors.ground, "below");
  expect_near(render::sky_color(colors, sun, Vec3(0, -1, 0)), colors.ground, "straight down");

  const Vec3 at_sun = render::sky_color(colors, sun, away);
  const Vec3 beside = render::sky_color(colors, sun, glm::normalize(away + Vec3(0.3f, 0, 0)));
  EXPECT_GT(at_sun.r, beside.r);  // the glow falls off from the sun
}

render::View view(bool orthographic) {
  render::View v;
  v.orthographic = orthographic;
  v.eye = Vec3(0, 2, 0);
  v.view = render::view_matrix(v.eye, engine::Quat(1, 0, 0, 0));
  v.projection = orthographic ? glm::ortho(-16.0f, 16.0f, -9.0f, 9.0f, 0.3f, 1000.0f)
                              : glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
  v.forward = Vec3(0, 0, 1);
  return v;
}

TEST(Sky, TheGridCoversTheViewportBottomToTop) {
  const render::SkyColors colors;
  render::Sun sun{glm::normalize(Vec3(0, -1, -1)), Vec3(1), Vec3(0.3f)};
  std::vector<render::SkyVertex> grid;
  render::sky_grid(view(false), colors, sun, &grid);
  const std::size_t columns = render::kSkyColumns + 1;
  ASSERT_EQ(grid.size(), columns * (render::kSkyRows + 1));
  EXPECT_EQ(grid.front().ndc, glm::vec2(-1, -1));
  EXPECT_EQ(grid.back().ndc, glm::vec2(1, 1));
  // Level view: the top edge is bluer sky than the horizon in the middle, the bottom is ground.
  const Vec3 top = grid[grid.size() - columns / 2 - 1].color;
  const Vec3 middle = grid[(render::kSkyRows / 2) * columns + columns / 2].color;
  const Vec3 bottom = grid[columns / 2].color;
  EXPECT_LT(top.r, middle.r);
  EXPECT_LT(bottom.b, middle.b);
  for (std::uint32_t i : render::sky_grid_indices()) EXPECT_LT(i, grid.size());
  EXPECT_EQ(render::sky_grid_indices().size(),
            static_cast<std::size_t>(render::kSkyColumns * render::kSkyRows * 6));

  // A map looking one way has one colour of sky.
  render::sky_grid(view(true), colors, sun, &grid);
  for (const auto& corner : grid)
    expect_near(corner.color, render::sky_color(colors, sun, Vec3(0, 0, 1)), "map");
}

}  // namespace
