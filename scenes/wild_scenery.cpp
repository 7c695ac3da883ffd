#include "scenes/wild_scenery.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/render/atlas.h"
#include "platform/render/mesh.h"
#include "scenes/race_layout.h"
#include "scenes/scenery.h"
#include "scenes/solids.h"

namespace scenes {

using engine::Color;

namespace {

constexpr float kBankSpacing = 12;  // metres between snow banks behind each barrier
constexpr float kWildSpacing = 14;  // metres between the spots where something may stand
constexpr float kNearest = 15;      // from the centre line: beyond the barriers and the lamps
constexpr float kFarthest = 42;

float uniform(std::mt19937& rng) {
  return static_cast<float>(rng() >> 8) / 16777216.0f;
}

float course_distance(const std::vector<Frame>& line, Vec3 at) {
  float best = 1e30f;
  for (const Frame& f : line)
    best = std::min(best, glm::distance(Vec3(at.x, 0, at.z), Vec3(f.point.x, 0, f.point.z)));
  return best;
}

glm::mat4 placed(Vec3 at, float yaw, Vec3 scale = Vec3(1)) {
  return glm::translate(glm::mat4(1), at) * glm::rotate(glm::mat4(1), yaw, Vec3(0, 1, 0)) *
         glm::scale(glm::mat4(1), scale);
}

struct Kit {
  render::MeshData pine_near, pine_far, bank, boulder, dune, rock_near, cactus_near, cactus_far;
};

Kit make_kit(Look look) {
  Kit k;
  if (look == Look::winter) {
    const Color trunk{0.3f, 0.22f, 0.15f, 1}, needles{0.07f, 0.24f, 0.15f, 1}, snow{0.9f, 0.94f, 0.98f, 1};
    k.pine_near = pine(1, 0.27f, 3, 7, trunk, needles, snow);
    k.pine_far = cone(5, 0.27f, 0.1f, 1, needles, snow);
    k.bank = mound({1, 1, 1}, 7, 2, 0.2f, 3, {0.86f, 0.9f, 0.96f, 1}, {0.97f, 0.98f, 1, 1});
    k.boulder = mound({1, 1, 1}, 6, 2, 0.35f, 5, {0.42f, 0.44f, 0.47f, 1}, {0.92f, 0.95f, 0.98f, 1});
  } else {
    const Color green{0.22f, 0.45f, 0.2f, 1}, pale{0.35f, 0.55f, 0.28f, 1};
    k.dune = mound({1, 1, 1}, 9, 3, 0.15f, 7, {0.84f, 0.68f, 0.44f, 1}, {0.93f, 0.8f, 0.56f, 1});
    k.rock_near = mound({1, 1, 1}, 6, 2, 0.45f, 11, {0.5f, 0.3f, 0.2f, 1}, {0.7f, 0.46f, 0.3f, 1});
    // A saguaro: a stem and two arms, each an upright prism on an elbow.
    auto add = [](render::MeshData& into, const render::MeshData& part, Vec3 at) {
      add_mesh(into, part, glm::translate(glm::mat4(1), at));
    };
    const auto stem = regular_polygon(7, 0.32f), arm = regular_polygon(6, 0.22f);
    add(k.cactus_near, prism(stem, 0, 5, green, pale), Vec3(0));
    add(k.cactus_near, prism(arm, 0, 0.3f, green, green), Vec3(0.45f, 2.0f, 0));
    add(k.cactus_near, prism(arm, 0, 1.6f, green, pale), Vec3(0.55f, 2.1f, 0));
    add(k.cactus_near, prism(arm, 0, 0.3f, green, green), Vec3(-0.42f, 2.6f, 0));
    add(k.cactus_near, prism(arm, 0, 1.2f, green, pale), Vec3(-0.5f, 2.7f, 0));
    add(k.cactus_far, prism(regular_polygon(4, 0.32f), 0, 5, green, pale), Vec3(0));
  }
  return k;
}

// A flat disc of ice in the infield, its shore wobbling, one-sided upwards.
render::MeshData ice(Vec3 centre, float radius, unsigned seed) {
  render::MeshData m;
  m.double_sided = false;
  std::mt19937 rng(seed);
  std::vector<Vec3> shore;
  const int n = 28;
  for (int k = 0; k < n; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / n;
    const float r = radius * (0.82f + 0.18f * uniform(rng));
    shore.push_back(centre + Vec3(r * std::cos(a), 0.03f, r * 0.75f * std::sin(a)));
  }
  add_face(m, shore, Vec3(0, 1, 0), {0.7f, 0.82f, 0.92f, 1});
  // A paler rim where snow drifts onto the ice.
  for (int k = 0; k < n; ++k) {
    const Vec3 a = shore[static_cast<std::size_t>(k)], b = shore[static_cast<std::size_t>((k + 1) % n)];
    const Vec3 a2 = centre + (a - centre) * 1.08f + Vec3(0, 0.01f, 0),
               b2 = centre + (b - centre) * 1.08f + Vec3(0, 0.01f, 0);
    add_face(m, {a, b, b2, a2}, Vec3(0, 1, 0), {0.9f, 0.93f, 0.97f, 1});
  }
  return m;
}

// A see-through band low over the far ground all round, where the air shimmers over the sand:
// one open ring, drawn from both sides.
render::MeshData haze_band(Vec3 centre, float radius, float height, Color tint) {
  render::MeshData m;
  const int n = 48;
  for (int k = 0; k <= n; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / n;
    const Vec3 out(std::cos(a), 0, std::sin(a));
    m.positions.push_back(centre + out * radius);
    m.positions.push_back(centre + out * radius + Vec3(0, height, 0));
    m.normals.push_back(-out);
    m.normals.push_back(-out);
    m.colors.push_back(tint);
    m.colors.push_back({tint.r, tint.g, tint.b, 0});  // fading out upwards
  }
  for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(n); ++k) {
    const std::uint32_t a = 2 * k;
    m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  return m;
}

render::MeshRenderer& own_renderer(World& w, SceneObject& parent, const std::string& name,
                                   render::MeshData mesh) {
  auto& r = object(w, name, &parent).add_component<render::MeshRenderer>();
  r.shape = render::Shape::mesh;
  r.mesh = share(std::move(mesh));
  r.castShadows = false;
  r.layer = kSceneryLayer;
  return r;
}

}  // namespace

WildScenery place_wild_scenery(World& w, SceneObject& parent, PropStretches& props,
                               const std::vector<Frame>& line, Look look, unsigned seed,
                               std::vector<Clearing>& clearings) {
  WildScenery out;
  if ((look != Look::winter && look != Look::desert) || line.size() < 3) return out;
  std::mt19937 rng(seed);
  const Kit kit = make_kit(look);
  const CourseArc arc(line);
  Vec3 centre(0);
  float reach = 0;
  for (const Frame& f : line) centre += f.point;
  centre /= static_cast<float>(line.size());
  for (const Frame& f : line) reach = std::max(reach, glm::distance(f.point, centre));

  if (look == Look::winter) {
    // The infield's lake, as big as the clearance from the road allows.
    const float room = course_distance(line, centre) - kFarthest * 0.5f;
    if (room > 15) {
      const float radius = std::min(room, 75.0f);
      auto& lake = own_renderer(w, parent, "Frozen Lake", ice(centre, radius, seed));
      lake.metallic = 0.35f;
      clearings.push_back({centre, radius * 1.1f});
      out.lake = true;
    }
    // Banks of ploughed snow behind both barriers.
    int k = 0;
    for (float m = 4; m < arc.length(); m += kBankSpacing, ++k)
      for (float side : {-1.0f, 1.0f}) {
        const std::size_t i = arc.index_at(m + side * 3);
        const Frame& f = line[i];
        const Vec3 size(3 + uniform(rng), 1.3f + uniform(rng) * 0.6f, 7 + uniform(rng) * 4);
        // Against the barrier's back, its foot clear of the barrier and of the road.
        const float off = kWallOffset + 0.7f + size.x / 2 + uniform(rng) * 0.6f;
        const Vec3 at = f.point + f.side * (side * off);
        if (course_distance(line, at) < off - 0.5f || in_clearing(clearings, at, 2)) continue;
        props.add_mesh(i, kit.bank, placed(at, std::atan2(f.along.x, f.along.z), size));
        ++out.banks;
      }
  } else {
    // The haze over the far ground, past the downloaded dunes and rocks.
    Color tint = palette(look).sky;
    tint.a = 0.45f;
    own_renderer(w, parent, "Heat Haze", haze_band(centre, reach + 160, 16, tint)).unlit = true;
    out.haze = true;
  }

  // Beside the road: stands of pines, boulders, or dunes, rocks and cacti.
  for (float m = 0; m < arc.length(); m += kWildSpacing)
    for (float side : {-1.0f, 1.0f}) {
      const std::size_t i = arc.index_at(m + uniform(rng) * kWildSpacing);
      const Frame& f = line[i];
      const float off = kNearest + (kFarthest - kNearest) * uniform(rng) * uniform(rng);
      const Vec3 at = f.point + f.side * (side * off) + f.along * ((uniform(rng) - 0.5f) * 6);
      const float roll = uniform(rng), yaw = uniform(rng) * 6.2831853f, grow = 0.7f + 0.6f * uniform(rng);
      if (course_distance(line, at) < kNearest - 1 || in_clearing(clearings, at, 4)) continue;
      if (look == Look::winter) {
        if (roll < 0.7f) {
          // A stand of one to three pines, 7 to 14 m tall.
          const int count = 1 + static_cast<int>(uniform(rng) * 3);
          for (int p = 0; p < count; ++p) {
            const Vec3 spot = at + Vec3((uniform(rng) - 0.5f) * 7, 0, (uniform(rng) - 0.5f) * 7);
            const float h = (7 + 7 * uniform(rng)) * grow;
            // The lowest boughs spread 0.27 of the height: they stay behind the barrier.
            if (course_distance(line, spot) < kWallOffset + 1.5f + 0.27f * h) continue;
            const glm::mat4 model = placed(spot, yaw + static_cast<float>(p), Vec3(h));
            props.add_mesh(i, kit.pine_near, model, &kit.pine_far);
            ++out.pines;
          }
        } else {
          props.add_mesh(i, kit.boulder, placed(at, yaw, Vec3(3.5f, 1.8f, 2.8f) * grow), &kit.boulder);
          ++out.rocks;
        }
      } else if (roll < 0.4f) {
        const glm::mat4 model = placed(at, yaw, Vec3(grow, 0.8f + 0.5f * uniform(rng), grow));
        props.add_mesh(i, kit.cactus_near, model, &kit.cactus_far);
        ++out.cacti;
      } else if (roll < 0.75f || off < 24) {
        props.add_mesh(i, kit.rock_near, placed(at, yaw, Vec3(3.2f, 1.6f + uniform(rng) * 1.6f, 2.6f) * grow),
                       &kit.rock_near);
        ++out.rocks;
      } else {
        const Vec3 size(26 + 18 * uniform(rng), 3 + 4 * uniform(rng), 12 + 8 * uniform(rng));
        const Vec3 far_out = f.point + f.side * (side * (off + size.z * 0.5f + 6));
        if (course_distance(line, far_out) < off + 4) continue;
        props.add_mesh(i, kit.dune, placed(far_out, std::atan2(f.along.x, f.along.z), size), &kit.dune);
        ++out.dunes;
      }
    }
  return out;
}

}  // namespace scenes
