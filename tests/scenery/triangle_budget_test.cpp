// Every race scene, as a window draws it, keeps to its environment's triangle budget: from eye
// height behind the grid and at points all round the shown course, looking along it, the
// meshes the view would draw (the frustum test and the draw ranges the renderer applies) add up
// to no more than the budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/culling.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/primitives.h"
#include "platform/render/scene_content.h"
#include "platform/render/views.h"
#include "platform/vehicle/waypoints.h"
#include "scenes/build_list.h"
#include "scenes/scenery.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

// Triangles a view of each environment may draw, in one place. Software rendering pays for
// triangles on one thread before it shades a pixel; a few tens of thousands keep that small.
struct Budget {
  const char* scene;
  int index;
  int triangles;
};
constexpr Budget kBudgets[] = {
    {"London", 2, 120000},  {"Shanghai", 3, 120000},   {"CapeTown", 4, 90000},  {"Chapter1", 6, 40000},
    {"Chapter2", 7, 40000}, {"SampleScene", 8, 40000}, {"DesertEnv", 9, 40000},
};

render::GpuMesh bounds(const render::MeshData& m) {
  render::GpuMesh g;
  if (m.positions.empty()) return g;
  Vec3 lo = m.positions[0], hi = lo;
  for (const Vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  g.centre = (lo + hi) * 0.5f;
  for (const Vec3& p : m.positions) g.radius = std::max(g.radius, glm::distance(p, g.centre));
  return g;
}

class TriangleBudget : public testing_support::WorldTest, public testing::WithParamInterface<Budget> {
 protected:
  // What a view from `eye` looking at `target` draws; `scenery` adds up the scenery's share.
  int drawn(const render::SceneContent& content, Vec3 eye, Vec3 target, const render::View& main,
            int* scenery = nullptr) {
    const glm::mat4 view = glm::lookAt(eye, target, Vec3(0, 1, 0));
    const render::Frustum frustum(
        glm::perspective(glm::radians(main.field_of_view), 16.0f / 9, main.near_clip, main.far_clip) * view);
    int triangles = 0;
    for (const auto* list : {&content.opaque, &content.transparent, &content.textured, &content.atlas})
      for (const render::DrawItem& item : *list) {
        const render::MeshRenderer& r = *item.renderer;
        if (!(main.culling_mask & (1u << r.layer))) continue;
        const render::MeshData& data = r.shape == render::Shape::mesh ? *r.mesh : render::primitive(r.shape);
        const render::GpuMesh g = bounds(data);
        if (!frustum.may_see(g, item.model)) continue;
        if (!render::in_draw_range(r, render::nearest_distance(g, item.model, eye))) continue;
        triangles += static_cast<int>(data.indices.size() / 3);
        if (scenery && r.layer == scenes::kSceneryLayer)
          *scenery += static_cast<int>(data.indices.size() / 3);
      }
    return triangles;
  }
};

TEST_P(TriangleBudget, EveryViewAlongTheCourseKeepsToIt) {
  const Budget& b = GetParam();
  world().device().drawn = true;
  scenes::add_build_list(world().scenes());
  world().change_scene_now(b.index);
  frames(2);
  const auto views = render::collect_views(world(), 1280, 720);
  ASSERT_FALSE(views.empty());
  const render::View& main = views.front();
  const render::SceneContent content = render::collect_scene(world());
  const vehicle::WaypointsContainer* course = nullptr;
  for (auto* c : world().find_components<vehicle::WaypointsContainer>())
    if (c->object().active_in_hierarchy()) course = c;
  ASSERT_NE(course, nullptr);
  const int n = course->count();
  ASSERT_GT(n, 10);
  int scenery = 0;
  int worst = drawn(content, main.eye, main.eye + main.forward, main, &scenery);
  if (b.index < 8) {
    EXPECT_GT(scenery, 1000) << b.scene << ": the course stands in its environment";
  }
  for (int i = 0; i < n; i += 3) {
    const Vec3 p = course->at(i), ahead = course->at(i + 2);
    const Vec3 along = glm::normalize(ahead - p);
    worst =
        std::max(worst, drawn(content, p - along * 6.0f + Vec3(0, 2.5f, 0), ahead + Vec3(0, 1.5f, 0), main));
  }
  EXPECT_LE(worst, b.triangles) << b.scene;
  RecordProperty("worst_triangles", worst);
}

INSTANTIATE_TEST_SUITE_P(RaceScenes, TriangleBudget, testing::ValuesIn(kBudgets),
                         [](const testing::TestParamInfo<Budget>& info) {
                           return std::string(info.param.scene);
                         });

}  // namespace
