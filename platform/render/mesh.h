#pragma once
// What the window draws: meshes with a material colour, and the sun. Scene builders place
// these; the renderer reads them. Headless, they are plain data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/quality.h"

namespace render {

// Triangles in the object's local space. Normals may be left empty: the renderer then
// computes flat normals.
//
// A mesh that is only ever seen from outside (a closed solid, a road seen from above) winds
// every triangle a, b, c so that cross(b - a, c - a) points out of the side it is seen from and
// clears `double_sided`: the renderer then skips the triangles turned away from the camera,
// which is half of a solid's triangles and more than half of the pixels a software renderer
// would shade. Meshes of unknown winding keep the default and are drawn from both sides.
struct MeshData {
  std::vector<engine::Vec3> positions;
  std::vector<engine::Vec3> normals;
  std::vector<engine::Color> colors;  // optional per-vertex colours, multiplied by the material's
  std::vector<std::uint32_t> indices;
  // Optional, a texture atlas tile per vertex (render::atlas_tile, render/atlas.h), so one merged
  // mesh can carry several tiles; kNoTile (255) keeps the material's `atlasTile`. The corners
  // of a triangle carry the same tile.
  std::vector<std::uint8_t> tiles;
  bool double_sided = true;
};

enum class Shape { box, cylinder, sphere, plane, mesh };

class MeshRenderer : public engine::Component {
  ENGINE_COMPONENT(MeshRenderer)
  Shape shape = Shape::box;                  // unit shapes centred on the object, scaled by its transform
  std::shared_ptr<const MeshData> mesh;      // with Shape::mesh
  engine::Color color{0.8f, 0.8f, 0.8f, 1};  // the material's colour (paint on a car body)
  float metallic = 0;
  // A clear coat (glossy paint, glass), 0 to 1: the sky reflects in it at grazing angles and
  // the sun leaves a tight highlight.
  float gloss = 0;
  bool castShadows = true;
  bool unlit = false;  // markers, sky
  int layer = 0;       // 0 to 31: a camera draws the layers of its culling mask
  // Drawn only while the nearest point of the mesh's bounds is at least `minDistance` and less
  // than `maxDistance` (0: no limit) from the camera, so a detailed mesh and a coarse copy of it
  // can take turns by distance. The shadow map draws the copy drawn farthest off.
  float minDistance = 0;
  float maxDistance = 0;
  // The lower qualities shorten this mesh's draw range more than the rest's (a detailed copy
  // and its coarse copy are marked alike, so they still take turns).
  bool costlyDetail = false;
  // The material's main texture: a picture the renderer draws by name (render/textures.h),
  // empty for none. It lies over the object's local x-z footprint, u along x and v along z,
  // 0 to 1 across a unit shape; `mainTextureScale` and then `mainTextureOffset` move it in
  // texture lengths. Past 0..1 it repeats when `mainTextureRepeat` is set and otherwise
  // stretches its edge. Its colour multiplies the material's; texels less than half opaque are
  // cut out. Textured meshes neither cast nor take shadows.
  std::string mainTexture;
  engine::Vec2 mainTextureScale{1, 1};
  engine::Vec2 mainTextureOffset{0, 0};
  bool mainTextureRepeat = false;
  // A tile of the texture atlas by name (render/atlas.h tells how it lies on the surfaces),
  // empty for none; an unknown name draws the plain colour. The tile repeats every
  // `atlasScale` times its own size in metres. Atlas tiles take and cast shadows like any
  // opaque mesh.
  std::string atlasTile;
  float atlasScale = 1;
};

// Whether a mesh whose bounds come as near as `distance` to the camera is drawn by `r`.
bool in_draw_range(const MeshRenderer& r, float distance);
// The same with the draw range scaled by the reach the quality gives `r`.
bool in_draw_range(const MeshRenderer& r, float distance, const DetailReach& reach);

// A polished floor: the window draws the opaque meshes a second time, reflected in the
// horizontal plane through this object and dimmed to `strength` of their colour, under the
// scene. The floor over the reflection must be see-through (colour alpha below 1) for it to
// show. One per scene; it doubles the meshes drawn, so it suits a showroom, not a race.
class Mirror : public engine::Component {
  ENGINE_COMPONENT(Mirror)
  float strength = 0.4f;
};

// The scene's sun: a directional light along the object's forward direction.
class Light : public engine::Component {
  ENGINE_COMPONENT(Light)
  engine::Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  engine::Color ambient{0.35f, 0.38f, 0.45f, 1};
};

}  // namespace render
