// One-sided meshes are drawn with the triangles turned away from the camera skipped, so a
// triangle wound the wrong way is a hole in a car, a building or the road.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/geometry.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

// How many triangles of a solid face inwards. The solids here are star-shaped about the
// middle of their bounds, so a triangle faces out when its winding normal points away from it.
int inward_faces(const render::MeshData& m) {
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vec3 middle = (lo + hi) * 0.5f;
  int inward = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-7f) continue;  // no area: no side to face
    if (glm::dot(n, (a + b + c) / 3.0f - middle) <= 0) ++inward;
  }
  return inward;
}

TEST(Winding, OneSidedShapesFaceOutwards) {
  for (render::Shape s : {render::Shape::box, render::Shape::cylinder, render::Shape::sphere})
    for (render::Detail detail : {render::Detail::full, render::Detail::coarse}) {
      const render::MeshData& m = render::primitive(s, detail);
      EXPECT_FALSE(m.double_sided) << static_cast<int>(s);
      EXPECT_EQ(inward_faces(m), 0) << static_cast<int>(s) << " detail " << static_cast<int>(detail);
    }
  // A plane may be a sign seen from behind.
  EXPECT_TRUE(render::primitive(render::Shape::plane).double_sided);
}

class CarWinding : public testing_support::WorldTest {};

TEST_F(CarWinding, EveryBodyAndRimFacesOutwards) {
  int checked = 0;
  for (int model = 0; model < 6; ++model) {
    world().build([&] {
      vehicle::CarSpec design;
      design.name = "Car " + std::to_string(model);
      design.model = model;
      vehicle::build_car(world(), design);
    });
  }
  auto check = [&](const std::string& when) {
    for (render::MeshRenderer* r : world().find_components<render::MeshRenderer>()) {
      if (r->shape != render::Shape::mesh || !r->mesh || r->mesh->double_sided) continue;
      EXPECT_EQ(inward_faces(*r->mesh), 0) << r->object().name() << " " << when;
      ++checked;
    }
  };
  check("as built");
  for (int wheels = 0; wheels < static_cast<int>(vehicle::changeable_wheels().size()); ++wheels) {
    for (auto* c : world().find_components<vehicle::CarController>()) c->ChangeWheels(wheels);
    frames(1);
    check("with wheels " + std::to_string(wheels));
  }
  EXPECT_GT(checked, 6 * 5);  // a shell and four rims per car at least
}

TEST(Winding, TheRoadFacesUp) {
  auto line = scenes::centre_line({{0, 0}, {100, 0}, {120, 80}, {-20, 90}}, 4);
  for (auto [from, to] : {std::pair{-6.0f, 6.0f}, std::pair{6.0f, 7.2f}, std::pair{-7.2f, -6.0f}}) {
    render::MeshData m = scenes::strip(line, from, to, 0.02f);
    EXPECT_FALSE(m.double_sided);
    int down = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
           c = m.positions[m.indices[t + 2]];
      if (glm::cross(b - a, c - a).y <= 0) ++down;
    }
    EXPECT_EQ(down, 0) << from << ".." << to;
  }
}

}  // namespace
