#pragma once
// Meshes on the GPU. The unit shapes are uploaded once; a scene's own meshes are uploaded the
// first time they are drawn and let go once nothing holds their data any more.
#include <map>
#include <memory>

#include "platform/render/gl.h"
#include "platform/render/mesh.h"

namespace render {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei index_count = 0;
  engine::Vec3 centre{0};  // of a sphere around every vertex, in the mesh's own frame
  float radius = 0;
  bool double_sided = true;
};

class MeshCache {
 public:
  MeshCache();
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // Null when the renderer names a mesh shape without mesh data.
  const GpuMesh* find(const MeshRenderer& r);
  // Frees the meshes whose data is gone; once a frame.
  void collect();
  std::size_t uploaded() const { return meshes_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const MeshData> data;
    GpuMesh gpu;
  };
  GpuMesh shapes_[4];
  std::map<const MeshData*, Entry> meshes_;
};

}  // namespace render
