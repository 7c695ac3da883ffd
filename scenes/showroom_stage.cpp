// The showroom's stage: a polished floor lit in a pool round the turntable, the turntable's
// glass-smooth top with its glowing ring, a backdrop wall of panels between light strips, and
// a lamp truss over the car. The floor and the table top are see-through over a reflection of
// everything standing on them.
#include <cmath>
#include <memory>
#include <string>

#include "platform/render/mesh.h"
#include "scenes/garage_parts.h"

namespace scenes::garage_scene {

namespace {

using engine::Color;
using engine::Vec3;

constexpr float kTau = 6.2831853f;
constexpr int kSegments = 64;

// Rings of a flat disc at height y, facing up: radii[i] wears colors[i], blended between.
std::shared_ptr<const render::MeshData> disc(const std::vector<float>& radii,
                                             const std::vector<Color>& colors, float y) {
  render::MeshData m;
  m.double_sided = false;  // seen from above only
  for (std::size_t ring = 0; ring < radii.size(); ++ring)
    for (int k = 0; k < kSegments; ++k) {
      const float a = kTau * static_cast<float>(k) / kSegments;
      m.positions.push_back(Vec3(radii[ring] * std::cos(a), y, radii[ring] * std::sin(a)));
      m.normals.push_back(Vec3(0, 1, 0));
      m.colors.push_back(colors[ring]);
    }
  for (std::uint32_t ring = 0; ring + 1 < radii.size(); ++ring)
    for (std::uint32_t k = 0; k < kSegments; ++k) {
      const std::uint32_t a = ring * kSegments + k, b = ring * kSegments + (k + 1) % kSegments;
      const std::uint32_t c = a + kSegments, d = b + kSegments;
      // Wound so that the face points up (+y) seen from above.
      m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
  return std::make_shared<const render::MeshData>(std::move(m));
}

render::MeshRenderer& drawn(World& w, SceneObject& parent, std::string name,
                            std::shared_ptr<const render::MeshData> mesh, Color color) {
  auto& r = object(w, std::move(name), &parent).add_component<render::MeshRenderer>();
  r.shape = render::Shape::mesh;
  r.mesh = std::move(mesh);
  r.color = color;
  r.castShadows = false;
  return r;
}

render::MeshRenderer& block(World& w, SceneObject& parent, std::string name, Vec3 at, Vec3 size, Color c,
                            bool glows = false) {
  auto& o = object(w, std::move(name), &parent, at);
  o.set_local_scale(size);
  auto& r = o.add_component<render::MeshRenderer>();
  r.color = c;
  r.unlit = glows;
  if (glows) r.castShadows = false;
  return r;
}

// A wall of tall panels between thin light strips, with an accent band along the top and a
// glow along the foot that the floor mirrors.
void backdrop(World& w, SceneObject& room) {
  block(w, room, "Back Wall", Vec3(0, 5, 14), Vec3(60, 10, 0.4f), {0.1f, 0.11f, 0.14f, 1});
  constexpr int kPanels = 7;
  constexpr float kPitch = 4.2f;
  for (int i = 0; i < kPanels; ++i) {
    const float x = (static_cast<float>(i) - (kPanels - 1) / 2.0f) * kPitch;
    const Color shade = i % 2 == 0 ? Color{0.2f, 0.21f, 0.27f, 1} : Color{0.15f, 0.16f, 0.21f, 1};
    block(w, room, "Wall Panel " + std::to_string(i + 1), Vec3(x, 3.4f, 13.7f), Vec3(3.7f, 6, 0.15f), shade)
        .castShadows = false;
    if (i + 1 < kPanels)
      block(w, room, "Light Strip " + std::to_string(i + 1), Vec3(x + kPitch / 2, 3.4f, 13.7f),
            Vec3(0.12f, 6, 0.12f), {0.82f, 0.88f, 1, 1}, true);
  }
  block(w, room, "Accent Band", Vec3(0, 6.65f, 13.7f), Vec3(30, 0.14f, 0.12f), {1, 0.55f, 0.12f, 1}, true);
  block(w, room, "Foot Glow", Vec3(0, 0.12f, 13.6f), Vec3(30, 0.1f, 0.1f), {0.25f, 0.55f, 1, 1}, true);
  block(w, room, "Left Wall", Vec3(-16, 5, 0), Vec3(0.4f, 10, 40), {0.09f, 0.1f, 0.13f, 1});
  block(w, room, "Right Wall", Vec3(16, 5, 0), Vec3(0.4f, 10, 40), {0.09f, 0.1f, 0.13f, 1});
}

// A truss across the room above and behind the car, with lamps glowing warm white: the floor
// shows them as pools of light.
void lamps(World& w, SceneObject& room) {
  block(w, room, "Lamp Truss", Vec3(0, 5.6f, 8), Vec3(14, 0.18f, 0.18f), {0.3f, 0.31f, 0.35f, 1}).metallic =
      0.8f;
  for (int i = 0; i < 5; ++i) {
    const float x = -5.6f + 2.8f * static_cast<float>(i);
    block(w, room, "Lamp " + std::to_string(i + 1), Vec3(x, 5.45f, 8), Vec3(0.7f, 0.12f, 0.7f),
          {1, 0.96f, 0.85f, 1}, true);
  }
}

}  // namespace

void build_stage(World& w, SceneObject& room, float table_top) {
  // The floor: darker away from the turntable, where the lamps' light falls off. Its colour is
  // see-through enough for the reflection under it to show.
  auto& floor = drawn(w, room, "Floor",
                      disc({0, 4.5f, 9, 16, 40},
                           {{1.35f, 1.35f, 1.4f, 1},
                            {1.2f, 1.2f, 1.25f, 1},
                            {0.85f, 0.85f, 0.9f, 1},
                            {0.55f, 0.55f, 0.6f, 1},
                            {0.4f, 0.4f, 0.45f, 1}},
                           0),
                      {0.07f, 0.075f, 0.09f, 0.72f});
  floor.gloss = 0.35f;
  floor.metallic = 0.3f;
  // The turntable: a polished top a little lighter than the floor, and a glowing ring round it.
  auto& top = drawn(w, room, "Turntable Top",
                    disc({0, 3.7f}, {{1.3f, 1.3f, 1.35f, 1}, {0.9f, 0.9f, 0.95f, 1}}, table_top),
                    {0.11f, 0.115f, 0.14f, 0.45f});
  top.gloss = 0.6f;
  top.metallic = 0.5f;
  drawn(w, room, "Turntable Ring", disc({3.7f, 3.95f}, {{1, 1, 1, 1}, {1, 1, 1, 1}}, table_top * 0.5f),
        {0.95f, 0.6f, 0.1f, 1})
      .unlit = true;
  // What stands on the table is mirrored in its top; the floor round it is near enough level.
  object(w, "Floor Mirror", &room, Vec3(0, table_top, 0)).add_component<render::Mirror>().strength = 0.55f;
  backdrop(w, room);
  lamps(w, room);
}

}  // namespace scenes::garage_scene
