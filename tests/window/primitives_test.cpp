// The shapes and vertex data the renderer uploads: scene builders scale unit shapes to size,
// so a shape that is not one unit across puts every prop in the wrong place.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/primitives.h"

namespace {

using engine::Vec3;

TEST(Primitives, EveryShapeIsOneUnitAcrossWithUnitNormals) {
  struct Case {
    render::Shape shape;
    Vec3 extent;  // half size along x, y, z
  };
  for (const Case& c :
       {Case{render::Shape::box, {0.5f, 0.5f, 0.5f}}, Case{render::Shape::cylinder, {0.5f, 0.5f, 0.5f}},
        Case{render::Shape::sphere, {0.5f, 0.5f, 0.5f}}, Case{render::Shape::plane, {0.5f, 0, 0.5f}}}) {
    for (render::Detail detail : {render::Detail::full, render::Detail::coarse}) {
      const render::MeshData& m = render::primitive(c.shape, detail);
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.normals.size(), m.positions.size());
      Vec3 lo(1e9f), hi(-1e9f);
      for (const Vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], c.extent[axis], 1e-4f) << static_cast<int>(c.shape) << " axis " << axis;
        EXPECT_NEAR(lo[axis], -c.extent[axis], 1e-4f) << static_cast<int>(c.shape) << " axis " << axis;
      }
      for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
      for (auto i : m.indices) EXPECT_LT(i, m.positions.size());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      // A triangle without area costs a renderer as much as a real one and shows nothing.
      for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   cc = m.positions[m.indices[t + 2]];
        EXPECT_GT(glm::length(glm::cross(b - a, cc - a)), 1e-6f)
            << static_cast<int>(c.shape) << " triangle " << t / 3;
      }
    }
  }
}

TEST(Primitives, CoarseRoundShapesHaveFewerFacets) {
  for (render::Shape s : {render::Shape::cylinder, render::Shape::sphere})
    EXPECT_LT(render::primitive(s, render::Detail::coarse).indices.size(),
              render::primitive(s).indices.size())
        << static_cast<int>(s);
  for (render::Shape s : {render::Shape::box, render::Shape::plane})
    EXPECT_EQ(&render::primitive(s, render::Detail::coarse), &render::primitive(s)) << static_cast<int>(s);
}

TEST(Primitives, NormalsPointAwayFromTheCentre) {
  for (render::Shape s : {render::Shape::box, render::Shape::cylinder, render::Shape::sphere})
    for (render::Detail detail : {render::Detail::full, render::Detail::coarse}) {
      const render::MeshData& m = render::primitive(s, detail);
      for (std::size_t i = 0; i < m.positions.size(); ++i) {
        if (glm::length(m.positions[i]) < 1e-4f) continue;
        EXPECT_GE(glm::dot(m.positions[i], m.normals[i]), 0) << static_cast<int>(s);
      }
    }
}

TEST(VertexData, MeshesWithoutNormalsGetFlatOnesPerTriangle) {
  render::MeshData m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  m.indices = {0, 1, 2, 0, 3, 1};  // a floor triangle and a wall triangle sharing two corners
  render::VertexData d = render::vertex_data(m);
  ASSERT_EQ(d.vertices.size(), 6u);  // shared corners split: each face keeps its own normal
  for (int t = 0; t < 2; ++t) {
    Vec3 a = d.vertices[d.indices[t * 3]].position, b = d.vertices[d.indices[t * 3 + 1]].position,
         c = d.vertices[d.indices[t * 3 + 2]].position;
    Vec3 n = d.vertices[d.indices[t * 3]].normal;
    EXPECT_NEAR(glm::length(n), 1, 1e-5f);
    EXPECT_NEAR(glm::dot(n, b - a), 0, 1e-5f);
    EXPECT_NEAR(glm::dot(n, c - a), 0, 1e-5f);
  }
  EXPECT_NEAR(std::fabs(d.vertices[0].normal.y), 1, 1e-5f);
  EXPECT_NEAR(std::fabs(d.vertices[3].normal.z), 1, 1e-5f);
}

TEST(VertexData, BrokenMeshesDrawWhatTheyCan) {
  render::MeshData m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  m.colors = {{1, 0, 0, 1}};             // fewer colours than corners: the rest are white
  m.indices = {0, 1, 2, 1, 9, 3, 2, 1};  // a triangle past the positions and a stray index
  render::VertexData d = render::vertex_data(m);
  ASSERT_EQ(d.indices.size(), 3u);
  EXPECT_EQ(d.vertices[d.indices[0]].color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(d.vertices[d.indices[1]].color, engine::Color{});

  // A degenerate triangle gets some normal rather than NaN, which would poison the lighting.
  render::MeshData flat;
  flat.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  render::VertexData f = render::vertex_data(flat);
  ASSERT_EQ(f.vertices.size(), 3u);
  EXPECT_FALSE(std::isnan(f.vertices[0].normal.x));
}

TEST(VertexData, GivenNormalsAndIndicesAreKept) {
  render::MeshData m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  m.indices = {0, 1, 2, 2, 1, 3};
  render::VertexData d = render::vertex_data(m);
  EXPECT_EQ(d.vertices.size(), 4u);
  EXPECT_EQ(d.indices, m.indices);
}

}  // namespace
