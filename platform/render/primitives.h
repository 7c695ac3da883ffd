#pragma once
// The unit shapes a MeshRenderer can name, built once: centred on the origin, one unit across
// (the box's sides, the cylinder's and sphere's diameter and the cylinder's height along y; the
// plane lies in x-z facing up). An object's scale stretches them.
#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace render {

// Coarse round shapes have fewer facets, for things seen from far off, and silhouettes fewer
// still, for things that are only an outline against the sky; boxes and planes are the same at
// every detail.
enum class Detail { full, coarse, silhouette };
const MeshData& primitive(Shape shape, Detail detail = Detail::full);

// What the GPU gets for one mesh: a vertex per corner, with a normal and a colour each.
struct Vertex {
  engine::Vec3 position;
  engine::Vec3 normal;
  engine::Color color;
  float tile = -1;  // the atlas layer of this vertex, or below 0 for the material's
};
struct VertexData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Fills in what the mesh leaves out: without normals each triangle gets its own corners and a
// flat normal; without colours every vertex is white. Indices past the positions are dropped
// with their triangle, so a malformed mesh draws what it can.
VertexData vertex_data(const MeshData& mesh);

}  // namespace render
