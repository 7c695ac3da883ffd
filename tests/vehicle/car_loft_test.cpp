// The car bodies lofted from the design tables: the same table always gives the same meshes,
// every design is the size of a real car and within its triangle budget, and a far car costs a
// fraction of a near one.
#include <gtest/gtest.h>
#include <algorithm>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/quality.h"
#include "platform/vehicle/car_designs.h"
#include "platform/vehicle/car_loft.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;
using vehicle::CarMeshes;
using vehicle::LoftDetail;

std::size_t triangles(const std::shared_ptr<const render::MeshData>& m) {
  return m ? m->indices.size() / 3 : 0;
}

std::size_t all_triangles(const CarMeshes& c) {
  return triangles(c.body) + triangles(c.glass) + triangles(c.head_lights) + triangles(c.tail_lights) +
         triangles(c.trim);
}

std::uint64_t hash(const std::shared_ptr<const render::MeshData>& m) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  if (!m) return h;
  for (const Vec3& p : m->positions)
    for (float f : {p.x, p.y, p.z}) mix(std::hash<float>{}(f));
  for (std::uint32_t i : m->indices) mix(i);
  return h;
}

std::uint64_t hash(const CarMeshes& c) {
  return hash(c.body) ^ (hash(c.glass) * 3) ^ (hash(c.head_lights) * 5) ^ (hash(c.tail_lights) * 7) ^
         (hash(c.trim) * 11);
}

TEST(CarLoft, TheSameDesignGivesTheSameMeshesAndTheDesignsDiffer) {
  std::uint64_t seen[vehicle::kDesignCount];
  for (int model = 0; model < vehicle::kDesignCount; ++model) {
    const vehicle::CarDesign& d = vehicle::car_design(model);
    const std::uint64_t h = hash(vehicle::loft_car(d, LoftDetail::near));
    EXPECT_EQ(h, hash(vehicle::loft_car(d, LoftDetail::near))) << d.kind;
    EXPECT_EQ(h, hash(vehicle::car_meshes(model, LoftDetail::near))) << d.kind;
    EXPECT_EQ(hash(vehicle::loft_car(d, LoftDetail::far)), hash(vehicle::car_meshes(model, LoftDetail::far)));
    seen[model] = h;
    for (int other = 0; other < model; ++other) EXPECT_NE(seen[other], h) << d.kind;
  }
}

// The wheel well's dark stays inside the arch: a face reaching out onto the fender is painted
// all over, so no dark teeth run up the fender from the arch's edge.
TEST(CarLoft, OnlyFacesWhollyInsideAnArchAreDark) {
  for (int model = 0; model < vehicle::kDesignCount; ++model)
    for (LoftDetail detail : {LoftDetail::near, LoftDetail::mid, LoftDetail::far}) {
      const render::MeshData& m = *vehicle::car_meshes(model, detail).body;
      int dark_faces = 0, mixed_faces = 0;
      for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        int dark = 0;
        for (std::size_t k = 0; k < 3; ++k) dark += m.colors[m.indices[t + k]].r < 0.1f;
        dark_faces += dark == 3;
        mixed_faces += dark == 1 || dark == 2;
      }
      EXPECT_GT(dark_faces, 0) << vehicle::car_design(model).kind;  // the wells are there
      EXPECT_EQ(mixed_faces, 0) << vehicle::car_design(model).kind << " detail " << static_cast<int>(detail);
    }
}

TEST(CarLoft, EachDesignIsCarSizedAndWithinItsBudget) {
  for (int model = 0; model < vehicle::kDesignCount; ++model) {
    const vehicle::CarDesign& d = vehicle::car_design(model);
    const CarMeshes& near = vehicle::car_meshes(model, LoftDetail::near);
    const CarMeshes& far = vehicle::car_meshes(model, LoftDetail::far);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : near.body->positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const Vec3 size = hi - lo;
    EXPECT_GT(size.z, 4.0f) << d.kind;
    EXPECT_LT(size.z, 4.9f) << d.kind;
    EXPECT_GT(size.x, 1.75f) << d.kind;  // with the mirrors
    EXPECT_LT(size.x, 2.3f) << d.kind;
    const float roof = hi.y + vehicle::kRoadBelowOrigin;
    EXPECT_GT(roof, 1.1f) << d.kind;
    EXPECT_LT(roof, 1.55f) << d.kind;
    EXPECT_GT(lo.y + vehicle::kRoadBelowOrigin, 0.1f) << d.kind;  // clear of the road

    // Every part is there, and the whole car stays a few thousand triangles near and a few
    // hundred far.
    for (const auto& part :
         {near.body, near.glass, near.head_lights, near.tail_lights, near.trim, far.body, far.glass})
      EXPECT_GT(triangles(part), 0u) << d.kind;
    EXPECT_LE(all_triangles(near), 4500u) << d.kind;
    EXPECT_LE(triangles(far.body) + triangles(far.glass), 600u) << d.kind;
    EXPECT_LT((triangles(far.body) + triangles(far.glass)) * 4, all_triangles(near)) << d.kind;

    // The flame comes out behind the body.
    for (const Vec3& pipe : vehicle::exhaust_outlets(model)) {
      EXPECT_LT(pipe.z, lo.z + 0.1f) << d.kind;
      EXPECT_GT(pipe.y, lo.y - 0.05f) << d.kind;
    }
  }
}

class CarLook : public testing_support::WorldTest {};

TEST_F(CarLook, TheShellsTakeTurnsByDistanceAndAllTakeThePaint) {
  engine::SceneObject* car = nullptr;
  world().build([&] {
    vehicle::CarSpec supercar;
    supercar.model = 4;
    car = &vehicle::build_car(world(), supercar);
  });
  auto* body = car->child("Body");
  ASSERT_NE(body, nullptr);
  auto shells = body->get_components<render::MeshRenderer>();
  auto glass = body->child("Cabin")->get_components<render::MeshRenderer>();
  ASSERT_EQ(shells.size(), 3u);
  ASSERT_EQ(glass.size(), 3u);
  // Exactly one shell and one pane of glass at every distance, and each a coarser one farther.
  const std::size_t fine = triangles(shells[0]->mesh), mid = triangles(shells[1]->mesh),
                    far = triangles(shells[2]->mesh);
  EXPECT_GT(fine, mid);
  EXPECT_GT(mid, far);
  for (float distance : {0.0f, 5.0f, vehicle::kMidLoftDistance - 0.1f, vehicle::kMidLoftDistance, 20.0f,
                         vehicle::kFarLoftDistance - 0.1f, vehicle::kFarLoftDistance, 300.0f})
    for (const auto* set : {&shells, &glass})
      EXPECT_EQ(
          std::count_if(set->begin(), set->end(),
                        [&](const render::MeshRenderer* r) { return render::in_draw_range(*r, distance); }),
          1)
          << distance;
  const engine::Color blue{0.1f, 0.3f, 0.95f, 1};
  vehicle::paint_body(*body, blue);
  for (auto* r : shells) EXPECT_EQ(r->color, blue);
  // The glass and the lamps keep their own colours.
  for (const char* part : {"Cabin", "Head Lights", "Tail Lights"}) {
    auto* o = body->child(part);
    ASSERT_NE(o, nullptr) << part;
    EXPECT_NE(o->get_component<render::MeshRenderer>()->color, blue) << part;
  }
}

TEST_F(CarLook, TheQualitiesThatSpareDetailNeverDrawTheFineLoft) {
  auto shell_triangles = [&](int quality) {
    render::set_quality(quality);
    engine::SceneObject* car = nullptr;
    world().build([&] {
      vehicle::CarSpec muscle;
      muscle.model = 2;
      car = &vehicle::build_car(world(), muscle);
    });
    render::set_quality(render::kDefaultQuality);
    std::vector<std::size_t> counts;
    for (auto* r : car->child("Body")->get_components<render::MeshRenderer>())
      counts.push_back(triangles(r->mesh));
    return counts;
  };
  const std::size_t fine = triangles(vehicle::car_meshes(2, LoftDetail::near).body),
                    mid = triangles(vehicle::car_meshes(2, LoftDetail::mid).body),
                    far = triangles(vehicle::car_meshes(2, LoftDetail::far).body);
  EXPECT_EQ(shell_triangles(1), (std::vector<std::size_t>{fine, mid, far}));
  EXPECT_EQ(shell_triangles(2), (std::vector<std::size_t>{mid, far}));
  EXPECT_EQ(shell_triangles(3), (std::vector<std::size_t>{mid, far}));
  EXPECT_LT(mid * 3, fine * 2);
}

}  // namespace
