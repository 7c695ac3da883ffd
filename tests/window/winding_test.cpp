// One-sided meshes are drawn with the triangles turned away from the camera skipped, so a
// triangle wound the wrong way is a hole in a car, a building or the road.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/vehicle/car_loft.h"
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

// What is wrong with a mesh meant as a closed solid wound outward, or "" when nothing is:
// points at the same place are one point, every edge must join exactly two triangles that run
// along it in opposite directions (so they agree on which side is out), and the volume the
// windings enclose must be positive (so out is outside). Solids that are not star-shaped (a
// car body with its arches, mirrors and wing) are checked this way.
std::string closed_solid_fault(const render::MeshData& m) {
  std::map<std::tuple<long, long, long>, std::uint32_t> welded;
  std::vector<std::uint32_t> point(m.positions.size());
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3 p = m.positions[i] * 1e4f;
    auto key = std::tuple{std::lround(p.x), std::lround(p.y), std::lround(p.z)};
    point[i] = welded.emplace(key, static_cast<std::uint32_t>(welded.size())).first->second;
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;  // directed, counted
  double volume = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t v[3] = {point[m.indices[t]], point[m.indices[t + 1]], point[m.indices[t + 2]]};
    for (int k = 0; k < 3; ++k) ++edges[{v[k], v[(k + 1) % 3]}];
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  for (auto [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1)
      return "an edge joins " + std::to_string(count) + " triangles one way and " +
             std::to_string(back == edges.end() ? 0 : back->second) + " the other";
  }
  if (volume <= 0) return "the volume is " + std::to_string(volume);
  return "";
}

TEST(Winding, TheClosedSolidCheckFindsHolesAndInsideOutSolids) {
  render::MeshData box = render::primitive(render::Shape::box);
  EXPECT_EQ(closed_solid_fault(box), "");
  render::MeshData holed = box;
  holed.indices.resize(holed.indices.size() - 3);
  EXPECT_NE(closed_solid_fault(holed), "");
  render::MeshData inside_out = box;
  for (std::size_t t = 0; t + 2 < inside_out.indices.size(); t += 3)
    std::swap(inside_out.indices[t + 1], inside_out.indices[t + 2]);
  EXPECT_NE(closed_solid_fault(inside_out), "");
  render::MeshData one_flipped = box;
  std::swap(one_flipped.indices[1], one_flipped.indices[2]);
  EXPECT_NE(closed_solid_fault(one_flipped), "");
}

TEST(Winding, EveryCarBodyIsAClosedSolidAtEachDetail) {
  for (int model = 0; model < vehicle::kDesignCount; ++model)
    for (auto detail : {vehicle::LoftDetail::near, vehicle::LoftDetail::mid, vehicle::LoftDetail::far}) {
      const render::MeshData& body = *vehicle::car_meshes(model, detail).body;
      EXPECT_FALSE(body.double_sided);
      EXPECT_EQ(closed_solid_fault(body), "")
          << vehicle::car_design(model).kind << " detail " << static_cast<int>(detail);
    }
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
      const std::string& name = r->object().name();
      if (name == "Body")
        EXPECT_EQ(closed_solid_fault(*r->mesh), "") << when;
      else if (name == "Rim")
        EXPECT_EQ(inward_faces(*r->mesh), 0) << name << " " << when;
      else
        continue;  // glass, lamps and plates lie on the body like decals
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
