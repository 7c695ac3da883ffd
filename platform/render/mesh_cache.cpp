/*
 * Keeps one GPU copy of each mesh in use. The unit shapes are uploaded at construction and live as
 * long as the cache; find uploads other meshes on first use, keyed by the address of their data,
 * and collect frees those whose data has expired. Construction, lookup, collection and destruction
 * all make GL calls, so the context must be current for them.
 */
#include "platform/render/mesh_cache.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/primitives.h"

namespace render {

namespace {

GpuMesh upload(const MeshData& mesh) {
  VertexData d = vertex_data(mesh);
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ebo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)),
               d.vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the VAO, so this must happen while g.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, tile)));
  glBindVertexArray(0);
  g.index_count = static_cast<GLsizei>(d.indices.size());
  g.double_sided = mesh.double_sided;
  if (!d.vertices.empty()) {
    // The sphere sits at the middle of the bounding box and reaches the farthest vertex: corners
    // at ±0.5 give a radius of about 0.866. An empty mesh keeps radius 0.
    engine::Vec3 lo = d.vertices.front().position, hi = lo;
    for (const Vertex& v : d.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    g.centre = (lo + hi) * 0.5f;
    for (const Vertex& v : d.vertices) g.radius = std::max(g.radius, glm::distance(v.position, g.centre));
  }
  return g;
}

void release(GpuMesh& g) {
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ebo);
  glDeleteVertexArrays(1, &g.vao);
  g = {};
}

}  // namespace

MeshCache::MeshCache() {
  // The enum value is the index into the four slots, which works because Shape::mesh comes last.
  for (Shape s : {Shape::box, Shape::cylinder, Shape::sphere, Shape::plane})
    shapes_[static_cast<int>(s)] = upload(primitive(s));
}

MeshCache::~MeshCache() {
  for (auto& s : shapes_) release(s);
  for (auto& [key, e] : meshes_) release(e.gpu);
}

const GpuMesh* MeshCache::find(const MeshRenderer& r) {
  if (r.shape != Shape::mesh) return &shapes_[static_cast<int>(r.shape)];
  if (!r.mesh) return nullptr;
  auto it = meshes_.find(r.mesh.get());
  if (it != meshes_.end()) {
    // Freed data whose address a new mesh now has: the weak handle no longer points at it.
    if (it->second.data.lock() == r.mesh) return &it->second.gpu;
    release(it->second.gpu);
    meshes_.erase(it);
  }
  auto& e = meshes_[r.mesh.get()];
  // A weak handle, so the cache does not keep the data alive. Only the pointer is compared later,
  // so changes made inside the same MeshData are not uploaded.
  e.data = r.mesh;
  e.gpu = upload(*r.mesh);
  return &e.gpu;
}

void MeshCache::collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.data.expired()) {
      release(it->second.gpu);
      // erase returns the next entry, which keeps the loop valid after a removal.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render
