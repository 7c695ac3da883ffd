#include "platform/render/primitives.h"

#include <cmath>
#include <cstddef>

#include "platform/render/atlas.h"

namespace render {

namespace {

using engine::Vec3;

constexpr float kPi = 3.14159265358979f;
// Round shapes have these facets; far away, where a facet is a pixel or two, fewer. Both keep
// a ring at the equator and segments at the quarter turns, so the shapes are one unit across
// at either detail and a prop does not shrink when it changes.
constexpr int kSegments = 16, kRings = 8;
constexpr int kCoarseSegments = 12, kCoarseRings = 6;
constexpr int kSilhouetteSegments = 8, kSilhouetteRings = 4;

std::uint32_t add(MeshData& m, Vec3 p, Vec3 n) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// The corners go round the edge in order, since the quad is cut along a-c into a-b-c and a-c-d.
// The normal n is only stored; the order of the corners decides which way the face winds.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  std::uint32_t i = add(m, a, n);
  add(m, b, n);
  add(m, c, n);
  add(m, d, n);
  m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

MeshData make_box() {
  MeshData m;
  m.double_sided = false;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n(0), u(0), v(0);
      n[axis] = s;
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      Vec3 c = n * h;
      // u, v and n follow each other cyclically, so u cross v points along the positive axis. The
      // negative side swaps the middle corners' order, which keeps both faces counter-clockwise
      // seen from outside.
      if (s > 0)
        quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
      else
        quad(m, c - u - v, c - u + v, c + u + v, c + u - v, n);
    }
  return m;
}

MeshData make_plane() {
  MeshData m;
  quad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
  // A plane stands in for a sign, a decal or a ceiling and may be seen from either side.
  m.double_sided = true;
  return m;
}

MeshData make_cylinder(int segments) {
  MeshData m;
  m.double_sided = false;
  const float r = 0.5f, h = 0.5f;
  // One column more than there are segments: the last repeats the first at a full turn, so the
  // indices below reach k + 1 without wrapping. Column k has its bottom vertex at 2k and its top
  // at 2k + 1.
  for (int k = 0; k <= segments; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
    Vec3 n(std::cos(a), 0, std::sin(a));
    add(m, n * r + Vec3(0, -h, 0), n);
    add(m, n * r + Vec3(0, h, 0), n);
  }
  for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(segments); ++k) {
    std::uint32_t i = 2 * k;
    m.indices.insert(m.indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
  }
  // The caps get vertices of their own because their normals point along y, not outwards. The rim
  // starts at centre + 1, and the two caps wind in opposite directions so that both face out.
  for (float s : {-1.0f, 1.0f}) {
    Vec3 n(0, s, 0);
    std::uint32_t centre = add(m, Vec3(0, s * h, 0), n);
    for (int k = 0; k <= segments; ++k) {
      float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
      add(m, Vec3(std::cos(a) * r, s * h, std::sin(a) * r), n);
    }
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(segments); ++k) {
      if (s > 0)
        m.indices.insert(m.indices.end(), {centre, centre + 2 + k, centre + 1 + k});
      else
        m.indices.insert(m.indices.end(), {centre, centre + 1 + k, centre + 2 + k});
    }
  }
  return m;
}

MeshData make_sphere(int segments, int rings) {
  MeshData m;
  m.double_sided = false;
  for (int ring = 0; ring <= rings; ++ring) {
    float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    for (int k = 0; k <= segments; ++k) {
      float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
      Vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
      add(m, n * 0.5f, n);
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  const auto last = static_cast<std::uint32_t>(rings - 1);
  // Vertex k of a ring is at ring * row + k, and the one below it is row further on. With 16
  // segments and 8 rings this gives 16 * (2 * 8 - 2) = 224 triangles.
  for (std::uint32_t ring = 0; ring <= last; ++ring)
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(segments); ++k) {
      std::uint32_t i = ring * row + k;
      // The rings next to the poles close in one triangle per segment: the quad's other half
      // would have no area, and a renderer would still transform and set it up.
      if (ring != 0) m.indices.insert(m.indices.end(), {i, i + 1, i + row + 1});
      if (ring != last) m.indices.insert(m.indices.end(), {i, i + row + 1, i + row});
    }
  return m;
}

}  // namespace

const MeshData& primitive(Shape shape, Detail detail) {
  static const MeshData box = make_box(), plane = make_plane();
  static const MeshData cylinders[] = {make_cylinder(kSegments), make_cylinder(kCoarseSegments),
                                       make_cylinder(kSilhouetteSegments)};
  static const MeshData spheres[] = {make_sphere(kSegments, kRings),
                                     make_sphere(kCoarseSegments, kCoarseRings),
                                     make_sphere(kSilhouetteSegments, kSilhouetteRings)};
  const auto level = static_cast<std::size_t>(detail);
  switch (shape) {
    case Shape::cylinder:
      return cylinders[level];
    case Shape::sphere:
      return spheres[level];
    case Shape::plane:
      return plane;
    case Shape::box:
    case Shape::mesh:
      break;
  }
  return box;
}

VertexData vertex_data(const MeshData& mesh) {
  VertexData out;
  const std::size_t n = mesh.positions.size();
  auto color_at = [&](std::size_t i) { return i < mesh.colors.size() ? mesh.colors[i] : engine::Color{}; };
  auto tile_at = [&](std::size_t i) {
    return i < mesh.tiles.size() && mesh.tiles[i] != kNoTile ? static_cast<float>(mesh.tiles[i]) : -1.0f;
  };
  std::vector<std::uint32_t> tris;
  if (mesh.indices.empty()) {
    for (std::size_t i = 0; i + 2 < n; i += 3)
      tris.insert(tris.end(), {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1),
                               static_cast<std::uint32_t>(i + 2)});
  } else {
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
      if (a < n && b < n && c < n) tris.insert(tris.end(), {a, b, c});
    }
  }

  if (mesh.normals.size() == n) {
    out.vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      out.vertices.push_back({mesh.positions[i], mesh.normals[i], color_at(i), tile_at(i)});
    out.indices = std::move(tris);
    return out;
  }
  out.vertices.reserve(tris.size());
  out.indices.reserve(tris.size());
  for (std::size_t t = 0; t < tris.size(); t += 3) {
    Vec3 a = mesh.positions[tris[t]], b = mesh.positions[tris[t + 1]], c = mesh.positions[tris[t + 2]];
    Vec3 normal = glm::cross(b - a, c - a);
    float len = glm::length(normal);
    normal = len > 0 ? normal / len : Vec3(0, 1, 0);
    for (int k = 0; k < 3; ++k) {
      out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
      out.vertices.push_back({mesh.positions[tris[t + k]], normal, color_at(tris[t + k]), tile_at(tris[t])});
    }
  }
  return out;
}

}  // namespace render
