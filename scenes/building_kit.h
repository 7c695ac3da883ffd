#pragma once
// Pieces that the city builders put together: blocks, roofs, posts and light panes placed in a
// lot's own frame and merged into the meshes of one stretch of course. Every solid is closed
// and wound outwards, so the merged meshes are drawn one-sided; light panes are flat and face
// the side their two edges turn to.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "scenes/geometry.h"
#include "scenes/prop_stretches.h"

namespace scenes {

using engine::Color;
using engine::Vec3;

// A storey, in metres: windows, doors and heights are laid out on it.
inline constexpr float kStorey = 3;

// The meshes one stretch of course adds up: `near` in full detail, `far` its silhouettes drawn
// beyond the detail distance, `glow` unlit panes (lit windows, neon) drawn at every distance.
struct StretchMeshes {
  render::MeshData near, far, glow;
};

// A block from `lo` to `hi` in `frame`. With `foot` below 1 the side faces darken towards the
// ground over the lowest two metres, as light does where a wall meets the street.
void add_block(render::MeshData& m, const glm::mat4& frame, Vec3 lo, Vec3 hi, Color c, float foot = 1);
// A roof with its ridge along x at hi.y over the middle of lo.z..hi.z, gable ends at lo.x and
// hi.x, its eaves at lo.y.
void add_gable(render::MeshData& m, const glm::mat4& frame, Vec3 lo, Vec3 hi, Color c);
// A pyramid on the rectangle lo..hi at lo.y with its tip at hi.y: spires, tower caps.
void add_pyramid(render::MeshData& m, const glm::mat4& frame, Vec3 lo, Vec3 hi, Color c);
// A post of `sides` facets along the frame's y from 0 to `height`, `r0` across at the foot and
// `r1` at the top (a tapered trunk, a mountain with a flat top).
void add_post(render::MeshData& m, const glm::mat4& frame, float r0, float r1, float height, int sides,
              Color c);
// A beam `w` by `h` across from `a` to `b` (spokes, cables, frond stems).
void add_beam(render::MeshData& m, const glm::mat4& frame, Vec3 a, Vec3 b, float w, float h, Color c);
// One of the renderer's unit shapes placed by `model` (a sphere, a wheel).
void add_unit(render::MeshData& m, render::Shape shape, render::Detail detail, const glm::mat4& model,
              Color c);
// A face through four corners in order round its edge, wound to face `out`.
void add_face(render::MeshData& m, const glm::mat4& frame, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 out,
              Color col);
// A flat pane from `corner` along `u` and `v`, seen from the side of cross(u, v).
void add_pane(render::MeshData& m, const glm::mat4& frame, Vec3 corner, Vec3 u, Vec3 v, Color c);

// Gives the vertices added since the mesh's tiles were last given an atlas tile each: `wall`
// on the faces that stand, `flat` on those that lie (tops, floors). A mesh that carries tiles
// needs one on every vertex, so a builder tiles after each piece once it has begun.
void tile_rest(render::MeshData& m, std::uint8_t wall, std::uint8_t flat);
// A colour for a neutral tile (ground, concrete, rock, foliage) to come out as on average.
Color on_tile(Color c);

// The frame of a lot beside the course: its origin on the ground at `at`, z pointing `away`
// from the road, y up, x along the street (chosen so that the frame does not mirror).
glm::mat4 lot_frame(Vec3 at, Vec3 away);
// Whether a lot (its frame from lot_frame) stands beyond z = `z` and backs that way: `way` +1
// for north (larger z), -1 for south. The lots between a street and a river or the sea.
bool backs_onto(const glm::mat4& lot, float z, float way);
// `frame` slid along its x so that its point at `x` meets a 3 m bay of a facade tile on the
// wall facing away from its z: the tile's windows then meet the building's corner.
glm::mat4 on_bays(const glm::mat4& frame, float x);
// `frame` moved to `at` (in its own axes) and turned by `degrees` about its y.
glm::mat4 moved(const glm::mat4& frame, Vec3 at, float degrees = 0);

Color mix(Color a, Color b, float t);
Color shade(Color c, float k);
// A colour between `a` and `b`, picked by the generator.
Color pick_between(std::mt19937& rng, Color a, Color b);
float uniform(std::mt19937& rng, float lo = 0, float hi = 1);

// Stretches of scenery along a course, each one draw near by, one far off and one for its light
// panes; a stretch out of view costs nothing.
class StretchSet {
 public:
  StretchSet(engine::World& w, engine::SceneObject& parent, std::string name, bool shadows = true);
  StretchMeshes& current() { return meshes_; }
  // Ends the stretch being filled: its meshes become renderers under the set's object.
  void finish();

 private:
  engine::World& w_;
  engine::SceneObject& root_;
  std::string name_;
  bool shadows_;
  StretchMeshes meshes_;
  int count_ = 0;
};

// What stands on one lot beside the course: `width` metres along the street (a gap when
// `built` is false), `depth` back from its front, which is `setback` metres behind the line
// where lots begin. `kind` is the builder's own.
struct Lot {
  float width = 10, depth = 10, setback = 0;
  bool built = true;
  int kind = 0;
};
using PlanLot = std::function<Lot(std::mt19937& rng)>;
// Fills the stretch's meshes with what stands on the lot, in the lot's frame.
using BuildLot =
    std::function<void(const Lot& lot, const glm::mat4& frame, StretchMeshes& into, std::mt19937& rng)>;

// Lines both sides of a course with lots, their fronts `clearance` metres from the centre line,
// stretch by stretch; a lot that would stand on another part of the course or in a clearing
// is left empty.
void line_streets(engine::World& w, engine::SceneObject& parent, std::string name,
                  const std::vector<Frame>& line, float clearance, unsigned seed, bool shadows,
                  const PlanLot& plan, const BuildLot& build, const std::vector<Clearing>& clearings = {});

// A mesh placed on its own (a landmark, a skyline), one-sided; `unlit` for far silhouettes.
render::MeshRenderer& place_mesh(engine::World& w, engine::SceneObject& parent, std::string name,
                                 render::MeshData m, bool unlit = false, bool shadows = true);

// A river running east to west across the whole map at `z`, with a raised bank of `bank`
// along each side (a bank is `bank_width` across and `bank_height` high).
struct River {
  float z = 0, width = 0;
  Color water;
  float shine = 0;  // the water's metallic
  const char* banks_name = "Banks";
  Color bank;
  float bank_width = 3, bank_height = 1.4f;
};
void place_river(engine::World& w, engine::SceneObject& scenery, const River& river);

// A fingerprint of a mesh's vertices, colours and triangles, to tell whether two builds agree.
std::uint64_t mesh_hash(const render::MeshData& m);

}  // namespace scenes
