#pragma once
// The props beside a course never move, so they are merged into one mesh per 120 m stretch of
// the course: a stretch costs one draw, and the stretches out of a camera's or the sun's view
// are not drawn at all. Beyond 120 m a stretch is drawn from a coarser copy: round shapes with
// fewer facets, and small detail (markings, crowds, tyres) left out.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "scenes/geometry.h"
#include "scenes/kit.h"

namespace scenes {

inline constexpr float kPropStretch = 120;
inline constexpr float kPropDetailDistance = 120;

// A unit shape placed by `model` into a mesh of many, in one colour; a mirroring `model` is
// wound back so the shape still faces out.
void add_shape(render::MeshData& into, render::Shape shape, render::Detail detail, const glm::mat4& model,
               engine::Color color);
// The same for a mesh of its own (its colours, or `color` where it has none).
void add_mesh(render::MeshData& into, const render::MeshData& mesh, const glm::mat4& model,
              engine::Color color = {1, 1, 1, 1});

// Ground kept free of the props scattered beside a course (a grandstand stands there, a lake
// lies there): a disc on the ground plane.
struct Clearing {
  engine::Vec3 centre{0};
  float radius = 0;
};
bool in_clearing(const std::vector<Clearing>& clearings, engine::Vec3 at, float margin);

class PropStretches {
 public:
  PropStretches(World& w, const std::vector<Frame>& line);

  // A prop beside sample `sample` of the line, which picks its stretch.
  void add_shape(std::size_t sample, render::Shape shape, const glm::mat4& model, engine::Color color);
  // Near by only (small detail), or near and far when `far` is set.
  void add_mesh(std::size_t sample, const render::MeshData& near, const glm::mat4& model,
                const render::MeshData* far = nullptr);
  // Only far off: the coarse stand-in of something added near by with add_mesh.
  void add_far_mesh(std::size_t sample, const render::MeshData& far, const glm::mat4& model);

  // Makes each stretch's renderers: one near by and, where it spares triangles, a coarser one
  // far off ("Props 3", "Props 3 Far"), numbered in course order among the stretches that hold
  // anything, under a "Props" object under `parent`.
  void finish(SceneObject& parent);

  std::size_t stretches() const { return near_.size(); }

 private:
  std::size_t stretch_of(std::size_t sample) const;
  render::MeshRenderer& renderer(SceneObject& root, const std::string& name, render::MeshData&& mesh);

  World& w_;
  std::vector<float> metres_;  // along the line at each sample
  std::vector<render::MeshData> near_, far_;
};

}  // namespace scenes
