// Far silhouettes on the horizon: a ring of roofs, towers or hills hundreds of metres out,
// unlit in a hazy colour, one draw for the whole ring.
#include <cmath>
#include <random>

#include "scenes/building_kit.h"
#include "scenes/environments.h"

namespace scenes {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kRing = 640;  // inside the ground's edge

// Smooth heights round the ring: a few sines with seeded phases.
struct Ridge {
  float phase[4];
  explicit Ridge(std::mt19937& rng) {
    for (float& p : phase) p = uniform(rng, 0, kTau);
  }
  float at(float a) const {
    return 0.5f + 0.22f * std::sin(3 * a + phase[0]) + 0.14f * std::sin(7 * a + phase[1]) +
           0.09f * std::sin(13 * a + phase[2]) + 0.05f * std::sin(29 * a + phase[3]);
  }
};

// A closed band of hills round the course: inner and outer slopes, a crest and a floor.
void hill_band(render::MeshData& m, float radius, float thickness, int segments, const Ridge& ridge,
               float low, float high, Color near_colour, Color far_colour, float (*shape)(float)) {
  const glm::mat4 id(1);
  auto at = [&](int k, float r, float y) {
    const float a = kTau * static_cast<float>(k) / static_cast<float>(segments);
    return Vec3(std::cos(a) * r, y, std::sin(a) * r);
  };
  auto height = [&](int k) {
    const float a = kTau * static_cast<float>(k) / static_cast<float>(segments);
    return (low + (high - low) * ridge.at(a)) * shape(a);
  };
  const float r0 = radius, r1 = radius + thickness, rc = radius + thickness * 0.5f;
  for (int k = 0; k < segments; ++k) {
    const float h0 = height(k), h1 = height(k + 1);
    const Vec3 i0 = at(k, r0, 0), i1 = at(k + 1, r0, 0), o0 = at(k, r1, 0), o1 = at(k + 1, r1, 0);
    const Vec3 c0 = at(k, rc, h0), c1 = at(k + 1, rc, h1);
    const float a = kTau * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
    const Vec3 out(std::cos(a), 0, std::sin(a));
    const Color c = mix(near_colour, far_colour, 0.5f + 0.5f * std::sin(a * 5 + h0 * 0.01f));
    add_face(m, id, i0, i1, c1, c0, -out, c);  // the slope facing the course
    add_face(m, id, o0, o1, c1, c0, out, far_colour);
    add_face(m, id, i0, i1, o1, o0, Vec3(0, -1, 0), far_colour);
  }
}

float everywhere(float) {
  return 1;
}

// Roofs or towers standing round the ring, each a block turned to face the course.
void block_ring(render::MeshData& m, std::mt19937& rng, float radius, float low, float high, float power,
                float wide_lo, float wide_hi, Color a, Color b) {
  for (float angle = 0; angle < kTau;) {
    const float width = uniform(rng, wide_lo, wide_hi);
    const float mid = angle + width * 0.5f / radius;
    const Vec3 out(std::cos(mid), 0, std::sin(mid));
    const float r = radius + uniform(rng, -20, 20);
    const float h = low + (high - low) * std::pow(uniform(rng), power);
    const glm::mat4 f = lot_frame(out * r, out);
    const float depth = uniform(rng, 15, 40);
    add_block(m, f, {-width * 0.5f, 0, 0}, {width * 0.5f, h, depth}, pick_between(rng, a, b));
    if (h > high * 0.6f && uniform(rng) < 0.4f)  // a mast or a crown on the tallest
      add_block(m, f, {-1.5f, h, depth * 0.4f}, {1.5f, h + h * 0.15f, depth * 0.4f + 3}, a);
    angle += (width + uniform(rng, 0, 12)) / radius;
  }
}

// The sea lies to the south of Cape Town's courses: the hills sink there to a low line.
float landward(float a) {
  const float s = std::sin(a);  // z of the ring point: the sea is at negative z
  return s > -0.3f ? 1.0f : std::max(0.08f, 1.0f + (s + 0.3f) * 2.5f);
}

}  // namespace

void place_skyline(engine::World& w, engine::SceneObject& scenery, Look look, unsigned seed) {
  std::mt19937 rng(seed ^ 0x5eed5u);
  render::MeshData m;
  const Ridge ridge(rng);
  switch (look) {
    case Look::london:
      hill_band(m, kRing + 60, 40, 96, ridge, 25, 70, {0.50f, 0.53f, 0.58f, 1}, {0.56f, 0.59f, 0.64f, 1},
                everywhere);
      block_ring(m, rng, kRing, 10, 38, 2, 18, 55, {0.42f, 0.43f, 0.48f, 1}, {0.50f, 0.50f, 0.55f, 1});
      break;
    case Look::shanghai:
      block_ring(m, rng, kRing + 40, 60, 240, 1.5f, 20, 45, {0.25f, 0.23f, 0.36f, 1},
                 {0.33f, 0.30f, 0.45f, 1});
      block_ring(m, rng, kRing - 40, 20, 90, 2, 25, 60, {0.20f, 0.19f, 0.30f, 1}, {0.27f, 0.25f, 0.38f, 1});
      break;
    case Look::capetown:
      hill_band(m, kRing, 60, 96, ridge, 30, 140, {0.72f, 0.52f, 0.34f, 1}, {0.66f, 0.60f, 0.54f, 1},
                landward);
      break;
    case Look::countryside:
      hill_band(m, kRing, 60, 96, ridge, 20, 80, {0.38f, 0.50f, 0.40f, 1}, {0.50f, 0.60f, 0.58f, 1},
                everywhere);
      break;
    case Look::hills:
      hill_band(m, kRing, 60, 96, ridge, 50, 160, {0.36f, 0.46f, 0.40f, 1}, {0.52f, 0.58f, 0.62f, 1},
                everywhere);
      break;
    case Look::winter:
    case Look::desert:
      return;  // their downloaded scenery brings its own
  }
  place_mesh(w, scenery, "Skyline", std::move(m), true);
}

}  // namespace scenes
