/*
 * Turns the world's live effects into plain triangle lists, six vertices to a quad. A build clears
 * the output, then walks enabled particle systems, skid marks and lit flames in turn, each
 * appending to the glow, soft or marks list. Speed lines are built apart from the world, from a
 * strength and a frame number, and are appended to the caller's list without clearing it.
 */
#include "platform/render/effect_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/particles.h"
#include "platform/anim/skid_marks.h"

namespace render {

namespace {

constexpr float kTau = 6.2831853f;

engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Two triangles sharing the diagonal from (-1, -1) to (1, 1). All six vertices hold the same
// centre and differ just in their corner, so the quad is not yet spread out here.
void quad(std::vector<EffectVertex>& out, engine::Vec3 centre, float size, const engine::Color& c,
          engine::Vec3 stretch) {
  static const engine::Vec2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (const auto& k : kCorners) out.push_back({centre, k, size, c, stretch});
}

void particles(const anim::Particles& p, EffectGeometry& out) {
  if (p.pool().alive() == 0) return;
  auto& to = p.blend == anim::Blend::glow ? out.glow : out.soft;
  for (const anim::Particle& q : p.pool().slots()) {
    // The slots include dead particles, so each one is tested before use.
    if (!q.alive() || q.size <= 0) continue;
    // Age as a share of life blends colour towards fade: 1 s into a 4 s life gives t = 0.25, a
    // quarter of the way.
    const float t = std::clamp(q.age / q.life, 0.0f, 1.0f);
    quad(to, q.position, q.size, mix(q.color, q.fade, t), q.velocity * p.stretch);
  }
}

void marks(const anim::SkidMarks& m, EffectGeometry& out) {
  const anim::SkidRing& ring = m.ring();
  const int n = ring.count();
  for (int i = 0; i < n; ++i) {
    const anim::SkidQuad& q = ring.at(i);
    // The oldest marks fade out before the ring hands their place to new ones.
    const float age = static_cast<float>(n - i) / static_cast<float>(std::max(ring.capacity(), 1));
    // Index 0 is the oldest. In a full ring of 100, mark 0 has age 1 and alpha 0, mark 10 has 0.9
    // and 40% of its strength, and from mark 25 on all are at full strength. A ring under three
    // quarters full fades nothing.
    const float a = q.strength * std::clamp((1 - age) * 4, 0.0f, 1.0f);
    const engine::Color c{0.03f, 0.03f, 0.035f, a};
    // These positions are the quad's real corners, so size is 0; the -1 and 1 tell the left edge
    // from the right.
    const EffectVertex fl{q.from_left, {-1, 0}, 0, c, {}}, fr{q.from_right, {1, 0}, 0, c, {}};
    const EffectVertex tl{q.to_left, {-1, 0}, 0, c, {}}, tr{q.to_right, {1, 0}, 0, c, {}};
    out.marks.insert(out.marks.end(), {fl, fr, tr, fl, tr, tl});
  }
}

void flame(const anim::Flame& f, EffectGeometry& out) {
  const glm::mat4 m = f.object().world_matrix();
  const engine::Vec3 base(m[3]);
  engine::Vec3 back = -engine::Vec3(m[2]);
  engine::Vec3 side = engine::Vec3(m[0]), up = engine::Vec3(m[1]);
  // A collapsed z axis has no direction, and normalizing it would divide by zero.
  if (glm::length(back) < 1e-4f) return;
  // Normalizing drops the object's scale, so length and radius count in world units.
  back = glm::normalize(back);
  side = glm::normalize(side);
  up = glm::normalize(up);
  constexpr int kSegments = 8;
  auto cone = [&](float length, float radius, const engine::Color& c) {
    const engine::Vec3 tip = base + back * length;
    engine::Color tip_color = c;
    tip_color.a *= 0.25f;
    for (int k = 0; k < kSegments; ++k) {
      const float a0 = kTau * static_cast<float>(k) / kSegments,
                  a1 = kTau * static_cast<float>(k + 1) / kSegments;
      const engine::Vec3 p0 = base + (side * std::cos(a0) + up * std::sin(a0)) * radius;
      const engine::Vec3 p1 = base + (side * std::cos(a1) + up * std::sin(a1)) * radius;
      out.glow.push_back({p0, {0.9f, 0}, 0, c, {}});
      out.glow.push_back({p1, {0.9f, 0}, 0, c, {}});
      out.glow.push_back({tip, {0, 0}, 0, tip_color, {}});
    }
  };
  cone(f.length, f.radius * 1.4f, f.outer);
  // The core is half as long and narrower than the outer cone, so it sits inside it.
  cone(f.length * 0.5f, f.radius, f.core);
  // The mouth of the pipe glows white-hot, which is what a camera behind the car sees most.
  quad(out.glow, base + back * 0.05f, f.radius * 3, engine::Color{1, 0.75f, 0.45f, 0.7f}, {});
}

}  // namespace

void build_effect_geometry(const engine::World& world, EffectGeometry& out) {
  out.clear();
  for (const auto* p : world.find_components<anim::Particles>())
    if (p->enabled()) particles(*p, out);
  for (const auto* m : world.find_components<anim::SkidMarks>())
    if (m->enabled()) marks(*m, out);
  for (const auto* f : world.find_components<anim::Flame>())
    if (f->enabled() && f->lit && f->length > 0) flame(*f, out);
}

void build_speed_lines(float strength, std::uint32_t frame, float aspect, std::vector<EffectVertex>& out) {
  // Written as a negated test so that a NaN strength also returns early.
  if (!(strength > 0.01f)) return;
  // Seeding from the frame alone gives the same streaks for the same frame and a new set on the
  // next.
  std::uint32_t s = frame * 2654435761u + 0x9e3779b9u;
  auto random = [&s] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  constexpr int kStreaks = 26;
  // Narrows x by the aspect to keep the ring of streaks round: at aspect 2, x offsets are halved.
  const float ax = aspect > 0 ? 1 / aspect : 1;
  for (int i = 0; i < kStreaks; ++i) {
    // One streak falls at a random angle within each of the 26 equal sectors, so they never all
    // bunch on one side.
    const float a = kTau * (static_cast<float>(i) + random()) / kStreaks;
    const engine::Vec2 dir(std::cos(a), std::sin(a));
    const engine::Vec2 across(-dir.y * ax, dir.x);
    // Out from three quarters of the way to the edge, past it.
    const float r0 = 0.7f + 0.35f * random(), r1 = r0 + 0.35f + 0.4f * random();
    const float w = 0.004f + 0.006f * random();
    const engine::Vec2 p0 = engine::Vec2(dir.x * ax, dir.y) * r0 * 1.3f,
                       p1 = engine::Vec2(dir.x * ax, dir.y) * r1 * 1.3f;
    const engine::Color inner{1, 1, 1, 0}, outer{0.9f, 0.95f, 1, 0.35f * strength};
    auto v = [](engine::Vec2 p, float side, const engine::Color& c) {
      return EffectVertex{engine::Vec3(p.x, p.y, 0), {side, 0}, 0, c, {}};
    };
    // The inner end is transparent and 0.3 as wide as the outer, so a streak widens and brightens
    // outwards, up to alpha 0.35 at strength 1.
    const EffectVertex a0 = v(p0 - across * w * 0.3f, -1, inner), b0 = v(p0 + across * w * 0.3f, 1, inner);
    const EffectVertex a1 = v(p1 - across * w, -1, outer), b1 = v(p1 + across * w, 1, outer);
    out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
  }
}

}  // namespace render
