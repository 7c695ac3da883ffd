/*
 * Merges the props beside a course into a few large meshes. The constructor measures the line and
 * sizes two parallel lists, near and far; each add call turns a sample into a stretch index and
 * appends transformed triangles there; finish, called after the adding, moves the meshes into
 * renderers and empties the lists. The free functions do the merging and the clearing test without
 * needing the class.
 */
#include "scenes/prop_stretches.h"

#include <algorithm>
#include <cmath>

#include "platform/render/atlas.h"
#include "scenes/scenery.h"

namespace scenes {

void add_shape(render::MeshData& into, render::Shape shape, render::Detail detail, const glm::mat4& model,
               engine::Color color) {
  add_mesh(into, render::primitive(shape, detail), model, color);
}

void add_mesh(render::MeshData& into, const render::MeshData& mesh, const glm::mat4& model,
              engine::Color color) {
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the model matrix itself would tilt them.
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
  // Taken before anything is appended, as the offset for the new indices: with 24 vertices already
  // present, the mesh's index 3 becomes 27.
  const auto first = static_cast<std::uint32_t>(into.positions.size());
  const bool coloured = mesh.colors.size() == mesh.positions.size();
  // Tiles per vertex, once anything merged in has one: the rest keep the material's.
  if (!mesh.tiles.empty() || !into.tiles.empty()) {
    // Padding up to the old vertex count keeps tiles and positions on the same index when earlier
    // merges brought no tiles.
    into.tiles.resize(first, render::kNoTile);
    for (std::size_t k = 0; k < mesh.positions.size(); ++k)
      into.tiles.push_back(k < mesh.tiles.size() ? mesh.tiles[k] : render::kNoTile);
  }
  for (std::size_t k = 0; k < mesh.positions.size(); ++k) {
    into.positions.push_back(Vec3(model * glm::vec4(mesh.positions[k], 1)));
    const Vec3 n = k < mesh.normals.size() ? normals * mesh.normals[k] : Vec3(0, 1, 0);
    into.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0));
    into.colors.push_back(coloured ? mesh.colors[k] : color);
  }
  // A mirroring scale turns the triangles inside out; wound back, they face out.
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    into.indices.push_back(first + mesh.indices[t]);
    into.indices.push_back(first + mesh.indices[t + (mirrored ? 2 : 1)]);
    into.indices.push_back(first + mesh.indices[t + (mirrored ? 1 : 2)]);
  }
}

// Height is ignored and the edge counts as outside: with radius 10 and margin 2, a point 12 m away
// is not in the clearing.
bool in_clearing(const std::vector<Clearing>& clearings, engine::Vec3 at, float margin) {
  return std::any_of(clearings.begin(), clearings.end(), [&](const Clearing& c) {
    return glm::distance(Vec3(at.x, 0, at.z), Vec3(c.centre.x, 0, c.centre.z)) < c.radius + margin;
  });
}

PropStretches::PropStretches(World& w, const std::vector<Frame>& line) : w_(w) {
  float walked = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    metres_.push_back(walked);
    walked += glm::distance(line[i].point, line[(i + 1) % line.size()].point);
  }
  // The length includes the leg from the last sample back to the first. A 1000 m lap gives 9
  // stretches, the last 40 m long; an empty line still gives one.
  const auto count = static_cast<std::size_t>(std::max(1.0f, std::ceil(walked / kPropStretch)));
  near_.resize(count);
  far_.resize(count);
}

std::size_t PropStretches::stretch_of(std::size_t sample) const {
  if (metres_.empty()) return 0;
  const float m = metres_[std::min(sample, metres_.size() - 1)];
  // Metre 239 falls in stretch 1 and metre 240 in stretch 2; the clamp keeps a sample at the very
  // end inside the lists.
  return std::min(near_.size() - 1, static_cast<std::size_t>(m / kPropStretch));
}

void PropStretches::add_shape(std::size_t sample, render::Shape shape, const glm::mat4& model,
                              engine::Color color) {
  const std::size_t s = stretch_of(sample);
  scenes::add_shape(near_[s], shape, render::Detail::full, model, color);
  scenes::add_shape(far_[s], shape, render::Detail::coarse, model, color);
}

void PropStretches::add_mesh(std::size_t sample, const render::MeshData& near, const glm::mat4& model,
                             const render::MeshData* far) {
  const std::size_t s = stretch_of(sample);
  scenes::add_mesh(near_[s], near, model);
  if (far) scenes::add_mesh(far_[s], *far, model);
}

void PropStretches::add_far_mesh(std::size_t sample, const render::MeshData& far, const glm::mat4& model) {
  scenes::add_mesh(far_[stretch_of(sample)], far, model);
}

void PropStretches::finish(SceneObject& parent) {
  SceneObject* root = nullptr;
  int numbered = 0;
  for (std::size_t s = 0; s < near_.size(); ++s) {
    if (near_[s].indices.empty() && far_[s].indices.empty()) continue;
    if (!root) root = &object(w_, "Props", &parent);
    const std::string name = "Props " + std::to_string(++numbered);
    if (near_[s].indices.empty()) {
      renderer(*root, name + " Far", std::move(far_[s])).minDistance = kPropDetailDistance;
    } else if (far_[s].indices.size() < near_[s].indices.size()) {
      // Taken when the far copy is cheaper, say 900 indices against 3600, so the two swap at the
      // detail distance. With an empty far copy the stretch simply disappears beyond it.
      renderer(*root, name, std::move(near_[s])).maxDistance = kPropDetailDistance;
      if (!far_[s].indices.empty())
        renderer(*root, name + " Far", std::move(far_[s])).minDistance = kPropDetailDistance;
    } else {
      renderer(*root, name, std::move(near_[s]));  // boxes only: nothing to spare far off
    }
  }
  // Emptied but not shortened: stretches() keeps its answer, and a second finish without new props
  // makes nothing.
  near_.assign(near_.size(), {});
  far_.assign(far_.size(), {});
}

render::MeshRenderer& PropStretches::renderer(SceneObject& root, const std::string& name,
                                              render::MeshData&& mesh) {
  auto& r = object(w_, name, &root).add_component<render::MeshRenderer>();
  r.shape = render::Shape::mesh;
  mesh.double_sided = false;  // closed solids and decals seen from above, wound like the unit shapes
  r.mesh = share(std::move(mesh));
  r.layer = kSceneryLayer;
  return r;
}

}  // namespace scenes
