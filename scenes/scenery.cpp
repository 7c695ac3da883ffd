#include "scenes/scenery.h"

#include <algorithm>
#include <random>
#include <string>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/sky.h"
#include "scenes/environments.h"
#include "scenes/prop_stretches.h"

namespace scenes {

using engine::Color;

const Palette& palette(Look look) {
  static const Palette kPalettes[] = {
      // sky, ground, road, kerb a, kerb b, wall, ground tile
      {{0.62f, 0.68f, 0.75f, 1},
       {0.30f, 0.42f, 0.28f, 1},
       {0.20f, 0.20f, 0.22f, 1},
       {0.8f, 0.1f, 0.1f, 1},
       {0.95f, 0.95f, 0.95f, 1},
       {0.55f, 0.52f, 0.5f, 1},
       "grass"},  // london
      {{0.35f, 0.30f, 0.45f, 1},
       {0.25f, 0.25f, 0.28f, 1},
       {0.14f, 0.14f, 0.16f, 1},
       {0.9f, 0.8f, 0.1f, 1},
       {0.1f, 0.1f, 0.1f, 1},
       {0.2f, 0.7f, 0.8f, 1},
       "concrete"},  // shanghai
      {{0.45f, 0.70f, 0.95f, 1},
       {0.72f, 0.66f, 0.48f, 1},
       {0.28f, 0.27f, 0.26f, 1},
       {0.1f, 0.4f, 0.8f, 1},
       {0.95f, 0.95f, 0.95f, 1},
       {0.85f, 0.82f, 0.75f, 1},
       "sand"},  // cape town
      {{0.55f, 0.75f, 0.95f, 1},
       {0.35f, 0.55f, 0.25f, 1},
       {0.25f, 0.24f, 0.23f, 1},
       {0.9f, 0.2f, 0.1f, 1},
       {0.95f, 0.95f, 0.95f, 1},
       {0.5f, 0.4f, 0.3f, 1},
       "grass"},  // countryside
      {{0.60f, 0.70f, 0.85f, 1},
       {0.40f, 0.50f, 0.30f, 1},
       {0.22f, 0.22f, 0.24f, 1},
       {0.1f, 0.6f, 0.2f, 1},
       {0.95f, 0.95f, 0.95f, 1},
       {0.45f, 0.45f, 0.45f, 1},
       "grass"},  // hills
      {{0.78f, 0.84f, 0.92f, 1},
       {0.92f, 0.94f, 0.97f, 1},
       {0.30f, 0.32f, 0.36f, 1},
       {0.8f, 0.1f, 0.1f, 1},
       {0.95f, 0.95f, 0.95f, 1},
       {0.6f, 0.65f, 0.75f, 1},
       "snow"},  // winter
      {{0.95f, 0.80f, 0.55f, 1},
       {0.86f, 0.70f, 0.45f, 1},
       {0.35f, 0.30f, 0.25f, 1},
       {0.8f, 0.3f, 0.1f, 1},
       {0.95f, 0.9f, 0.8f, 1},
       {0.7f, 0.55f, 0.4f, 1},
       "sand"},  // desert
  };
  return kPalettes[static_cast<int>(look)];
}

const Weather& weather(Look look) {
  static const Weather kWeather[] = {
      // zenith, horizon, clouds, cover, haze, sun elevation, heading, sun, ambient
      {{0.46f, 0.52f, 0.60f, 1},
       {0.74f, 0.77f, 0.80f, 1},
       {0.80f, 0.82f, 0.85f, 1},
       0.8f,
       1.6f,
       38,
       -30,
       {0.82f, 0.82f, 0.84f, 1},
       {0.42f, 0.45f, 0.5f, 1}},  // london: overcast blue-grey
      {{0.26f, 0.18f, 0.45f, 1},
       {0.98f, 0.58f, 0.36f, 1},
       {0.80f, 0.52f, 0.56f, 1},
       0.35f,
       1.3f,
       12,
       -60,
       {1.0f, 0.66f, 0.42f, 1},
       {0.50f, 0.42f, 0.58f, 1}},  // shanghai: dusk, violet to orange
      {{0.10f, 0.36f, 0.86f, 1},
       {0.60f, 0.80f, 0.97f, 1},
       {0.98f, 0.98f, 1.0f, 1},
       0.15f,
       0.8f,
       55,
       -30,
       {1.0f, 0.97f, 0.9f, 1},
       {0.30f, 0.40f, 0.55f, 1}},  // cape town: clear, saturated blue
      {{0.30f, 0.52f, 0.86f, 1},
       {0.74f, 0.84f, 0.94f, 1},
       {0.97f, 0.97f, 0.99f, 1},
       0.4f,
       1.0f,
       50,
       -30,
       {1.0f, 0.97f, 0.9f, 1},
       {0.33f, 0.38f, 0.45f, 1}},  // countryside
      {{0.34f, 0.50f, 0.80f, 1},
       {0.76f, 0.84f, 0.92f, 1},
       {0.94f, 0.95f, 0.97f, 1},
       0.5f,
       1.1f,
       45,
       -20,
       {1.0f, 0.96f, 0.88f, 1},
       {0.33f, 0.38f, 0.45f, 1}},  // hills
      {{0.52f, 0.68f, 0.88f, 1},
       {0.88f, 0.92f, 0.97f, 1},
       {0.96f, 0.97f, 1.0f, 1},
       0.3f,
       1.2f,
       16,
       -40,
       {1.0f, 0.90f, 0.78f, 1},
       {0.45f, 0.50f, 0.60f, 1}},  // winter: pale blue, low sun
      {{0.50f, 0.64f, 0.80f, 1},
       {0.96f, 0.90f, 0.78f, 1},
       {1.0f, 0.97f, 0.92f, 1},
       0.05f,
       1.5f,
       62,
       -30,
       {1.05f, 0.98f, 0.86f, 1},
       {0.42f, 0.38f, 0.34f, 1}},  // desert: bleached, hazy
  };
  return kWeather[static_cast<int>(look)];
}

engine::Color tint_for_tile(engine::Color c) {
  return {c.r / kNeutralTile, c.g / kNeutralTile, c.b / kNeutralTile, c.a};
}

namespace {

struct Prop {
  render::Shape shape;
  Vec3 size;
  Color color;
};

Prop pick(Look look, std::mt19937& rng) {
  std::uniform_real_distribution<float> u(0, 1);
  auto mix = [&](Color a, Color b) {
    float t = u(rng);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  switch (look) {
    case Look::london:  // brick terraces and grey stone, now and then a tall clock tower
      if (u(rng) < 0.06f) return {render::Shape::box, {8, 70, 8}, {0.75f, 0.68f, 0.5f, 1}};
      return {render::Shape::box,
              {14 + 10 * u(rng), 12 + 14 * u(rng), 12 + 8 * u(rng)},
              u(rng) < 0.6f ? mix({0.55f, 0.22f, 0.16f, 1}, {0.7f, 0.35f, 0.25f, 1})
                            : mix({0.55f, 0.55f, 0.55f, 1}, {0.75f, 0.74f, 0.7f, 1})};
    case Look::shanghai:  // glass towers, some of them very tall
      return {render::Shape::box,
              {16 + 10 * u(rng), 40 + 140 * u(rng) * u(rng), 16 + 10 * u(rng)},
              mix({0.15f, 0.35f, 0.55f, 1}, {0.55f, 0.75f, 0.85f, 1})};
    case Look::capetown:  // low pastel houses and palms
      if (u(rng) < 0.35f)
        return {render::Shape::cylinder, {1.2f, 10 + 4 * u(rng), 1.2f}, {0.45f, 0.35f, 0.2f, 1}};
      return {render::Shape::box,
              {10 + 6 * u(rng), 6 + 6 * u(rng), 10 + 6 * u(rng)},
              mix({0.95f, 0.85f, 0.75f, 1}, {0.6f, 0.85f, 0.9f, 1})};
    case Look::countryside:
    case Look::hills:
      if (u(rng) < 0.8f)
        return {render::Shape::sphere,
                {7 + 4 * u(rng), 9 + 6 * u(rng), 7 + 4 * u(rng)},
                mix({0.15f, 0.4f, 0.12f, 1}, {0.3f, 0.55f, 0.2f, 1})};
      return {render::Shape::box, {10, 7, 14}, {0.85f, 0.82f, 0.7f, 1}};
    case Look::winter:  // drifts and snowed-over boulders (the pines stand nearer the road)
      return {render::Shape::sphere,
              {6 + 6 * u(rng), 2 + 3 * u(rng), 5 + 5 * u(rng)},
              mix({0.55f, 0.58f, 0.62f, 1}, {0.93f, 0.95f, 0.98f, 1})};
    case Look::desert:  // rocks and mesas
      return {render::Shape::sphere,
              {8 + 14 * u(rng), 4 + 10 * u(rng), 8 + 14 * u(rng)},
              mix({0.6f, 0.35f, 0.2f, 1}, {0.8f, 0.55f, 0.35f, 1})};
  }
  return {render::Shape::box, {10, 10, 10}, {0.5f, 0.5f, 0.5f, 1}};
}

// The ground the course lies on, the sun and the sky over it.
void place_ground_and_sky(World& w, SceneObject& scenery, const Palette& pal, const Weather& air, Look look) {
  auto& ground = object(w, "Ground", &scenery, Vec3(0, -0.5f, 0));
  ground.set_local_scale(Vec3(1400, 1, 1400));
  // The ground, the water and the road take shadows; lying flat they cast none worth drawing.
  auto& ground_mesh = ground.add_component<render::MeshRenderer>();
  ground_mesh.color = tint_for_tile(pal.ground);
  ground_mesh.atlasTile = pal.ground_tile;
  ground_mesh.castShadows = false;
  // Off the road the wheels crunch snow in winter and gravel everywhere else.
  ground.add_component<physics::BoxCollider>().surface =
      look == Look::winter ? physics::Surface::snow : physics::Surface::gravel;

  auto& sun = object(w, "Sun", &scenery, Vec3(0, 200, 0));
  sun.set_local_rotation(engine::quat_from_euler(Vec3(air.sun_elevation, air.sun_heading, 0)));
  auto& light = sun.add_component<render::Light>();
  light.color = air.sun;
  light.ambient = air.ambient;

  auto& sky = object(w, "Sky", &scenery).add_component<render::Sky>();
  sky.zenith = air.zenith;
  sky.horizon = air.horizon;
  // Under the horizon, where no ground is drawn, the ground's colour in the haze.
  sky.ground = Color{(pal.ground.r + air.horizon.r) * 0.5f, (pal.ground.g + air.horizon.g) * 0.5f,
                     (pal.ground.b + air.horizon.b) * 0.5f, 1};
  sky.clouds = air.clouds;
  sky.cloudCover = air.cloud_cover;
  sky.haze = air.haze;
}

// Props on both sides of the line every few metres, beyond `clearance`, off every other part
// of the course and out of the clearings.
void place_props(PropStretches& stretches, const std::vector<Frame>& line, float clearance, Look look,
                 unsigned seed, const std::vector<Clearing>& clearings) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0, 1);
  const float spacing = look == Look::shanghai ? 28.0f : 22.0f;
  float walked = 0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    walked += glm::distance(line[i].point, line[i + 1].point);
    if (walked < spacing) continue;
    walked = 0;
    for (float side : {-1.0f, 1.0f}) {
      if (u(rng) < 0.25f) continue;
      Prop p = pick(look, rng);
      float off = clearance + std::max(p.size.x, p.size.z) * 0.5f + 4 + 10 * u(rng);
      Vec3 at = line[i].point + line[i].side * (side * off);
      // A prop must not stand on another part of the course.
      bool clear = true;
      for (std::size_t j = 0; j < line.size() && clear; j += 2)
        clear = glm::distance(at, line[j].point) > clearance + std::max(p.size.x, p.size.z) * 0.5f + 2;
      if (!clear || in_clearing(clearings, at, std::max(p.size.x, p.size.z) * 0.5f)) continue;
      glm::mat4 model =
          glm::translate(glm::mat4(1), at + Vec3(0, p.size.y * 0.5f, 0)) *
          glm::mat4_cast(glm::angleAxis(std::atan2(line[i].along.x, line[i].along.z), Vec3(0, 1, 0))) *
          glm::scale(glm::mat4(1), p.size);
      stretches.add_shape(i, p.shape, model, p.color);
    }
  }
}

}  // namespace

SceneObject& place_scenery(World& w, SceneObject& parent, const std::vector<Frame>& line, float clearance,
                           Look look, unsigned seed, PropStretches& props,
                           const std::vector<Clearing>& clearings) {
  auto& scenery = object(w, "Scenery", &parent);
  place_ground_and_sky(w, scenery, palette(look), weather(look), look);
  // Nothing past the ground collides: with no window to see it, the rest is left out.
  if (!w.device().drawn) return scenery;
  if (look == Look::london) {
    place_london(w, scenery, line, clearance, seed, clearings);
  } else if (look == Look::shanghai) {
    place_shanghai(w, scenery, line, clearance, seed, clearings);
  } else if (look == Look::capetown) {
    place_capetown(w, scenery, line, clearance, seed, clearings);
  } else if (look == Look::countryside || look == Look::hills) {
    place_country(w, scenery, line, clearance, seed, look == Look::hills, clearings);
  } else {
    place_props(props, line, clearance, look, seed, clearings);
  }
  place_skyline(w, scenery, look, seed);
  return scenery;
}

SceneObject& place_scenery(World& w, SceneObject& parent, const std::vector<Frame>& line, float clearance,
                           Look look, unsigned seed) {
  PropStretches props(w, line);
  auto& scenery = place_scenery(w, parent, line, clearance, look, seed, props);
  props.finish(scenery);
  return scenery;
}

}  // namespace scenes
