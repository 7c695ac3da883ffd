#pragma once
// What the world's effects look like this frame, as vertices: the particles of every
// anim::Particles as camera-facing quads (or quads stretched along their motion), the skid
// marks as quads on the road and each lit anim::Flame as two cones. Built on the CPU once a
// frame; every view draws the same vertices.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace render {

// Six a quad (two triangles). A vertex with `size` 0 stands where `centre` says; one with a
// size is moved `corner` half-sizes along the view's right and up (or, with `stretch`, across
// and along that vector), which the shader does, since that depends on the view. `corner` also
// shapes the soft edge: alpha falls off with its length.
struct EffectVertex {
  engine::Vec3 centre{0};
  engine::Vec2 corner{0};
  float size = 0;
  engine::Color color{1, 1, 1, 1};
  engine::Vec3 stretch{0};
};

struct EffectGeometry {
  std::vector<EffectVertex> marks;  // darkening, laid on the road
  std::vector<EffectVertex> soft;   // alpha blended
  std::vector<EffectVertex> glow;   // added
  bool empty() const { return marks.empty() && soft.empty() && glow.empty(); }
  void clear() {
    marks.clear();
    soft.clear();
    glow.clear();
  }
};

// Fills `out` (cleared first, its capacity kept) from the world.
void build_effect_geometry(const engine::World& world, EffectGeometry& out);

// Streaks over a view under the nitro, in its normalised device coordinates (size 0), added:
// thin wedges pointing out of the middle of the view, none near the middle itself. `frame`
// picks this frame's pattern: the streaks jump from frame to frame, which reads as rushing by.
void build_speed_lines(float strength, std::uint32_t frame, float aspect, std::vector<EffectVertex>& out);

}  // namespace render
