// Building a car: its objects, physics body, drawn parts and sounds.
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/quality.h"
#include "platform/vehicle/car_designs.h"
#include "platform/vehicle/car_loft.h"
#include "platform/vehicle/internal.h"
#include "platform/vehicle/vehicle.h"

namespace vehicle {

namespace {

using engine::Color;
using engine::Vec3;

// A body style's physics: the collider's box (the shell and the lower half of the cabin) and
// how the car is laid out. Where the wheels sit is the design's (car_designs.h).
struct Style {
  Vec3 shell;     // width, height, length of the collider's lower part
  Vec3 cabin;     // width, height, length of the cabin over it
  float cabin_z;  // the cabin's offset along the car
  float shell_y;  // the collider's bottom above the car's origin
  float mass;
  int wheel;  // the wheel model it comes with
  float front_drive;
};

const Style kStyles[6] = {
    // Street Racer, Coupe, Muscle, Rally, Supercar, Hypercar
    {{1.8f, 0.6f, 4.2f}, {1.5f, 0.5f, 2.0f}, -0.2f, -0.1f, 1200, 0, 0.35f},
    {{1.85f, 0.55f, 4.4f}, {1.5f, 0.45f, 1.9f}, -0.3f, -0.12f, 1250, 1, 0.3f},
    {{1.95f, 0.65f, 4.8f}, {1.6f, 0.5f, 2.0f}, -0.4f, -0.1f, 1500, 4, 0.25f},
    {{1.8f, 0.7f, 4.1f}, {1.55f, 0.55f, 2.1f}, -0.1f, -0.02f, 1250, 3, 0.5f},
    {{1.95f, 0.5f, 4.5f}, {1.5f, 0.4f, 1.7f}, -0.1f, -0.14f, 1350, 2, 0.35f},
    {{2.0f, 0.45f, 4.7f}, {1.45f, 0.38f, 1.6f}, 0.0f, -0.15f, 1300, 5, 0.4f},
};

const Color kGlass{0.05f, 0.07f, 0.1f, 1};
const Color kTyre{0.07f, 0.07f, 0.08f, 1};
const Color kHeadLight{1, 0.96f, 0.82f, 1};

engine::SceneObject& part(engine::World& w, const char* name, engine::SceneObject& parent,
                          render::Shape shape, Color color, Vec3 at, Vec3 scale, int layer) {
  auto& o = w.create_object(name, &parent);
  o.set_local_position(at);
  o.set_local_scale(scale);
  auto& r = o.add_component<render::MeshRenderer>();
  r.shape = shape;
  r.color = color;
  r.layer = layer;
  return o;
}

}  // namespace

namespace {

void add_box(render::MeshData& m, Vec3 centre, Vec3 half, engine::Quat turn) {
  const std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
  for (int k = 0; k < 8; ++k)
    m.positions.push_back(
        centre + turn * Vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z));
  static const std::uint32_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  for (std::uint32_t f : faces) m.indices.push_back(base + f);
}

// A rim with its spokes, in the wheel's axes (the axle along x), as one mesh per wheel model:
// a drawn wheel stays two parts however many spokes it has.
std::shared_ptr<const render::MeshData> rim_mesh(const WheelModel& model) {
  render::MeshData m;
  m.double_sided = false;  // a closed drum with closed spokes, every face wound outward
  const float r = model.radius * model.rim_share, w = (model.width + 0.02f) / 2;
  constexpr int kSegments = 16;
  constexpr float kPi = 3.14159265f;
  for (int k = 0; k <= kSegments; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / kSegments;
    m.positions.push_back(Vec3(-w, r * std::cos(a), r * std::sin(a)));
    m.positions.push_back(Vec3(w, r * std::cos(a), r * std::sin(a)));
  }
  for (std::uint32_t k = 0; k < kSegments; ++k) {
    std::uint32_t i = 2 * k;
    m.indices.insert(m.indices.end(), {i, i + 3, i + 1, i, i + 2, i + 3});
  }
  // The faces: fans round a centre on each side.
  for (float side : {-1.0f, 1.0f}) {
    const std::uint32_t centre = static_cast<std::uint32_t>(m.positions.size());
    m.positions.push_back(Vec3(side * w * 0.6f, 0, 0));
    for (std::uint32_t k = 0; k < kSegments; ++k) {
      std::uint32_t a = 2 * k + (side > 0 ? 1 : 0), b = a + 2;
      if (side > 0)
        m.indices.insert(m.indices.end(), {centre, a, b});
      else
        m.indices.insert(m.indices.end(), {centre, b, a});
    }
  }
  for (int k = 0; k < model.spokes; ++k) {
    float a = kPi * static_cast<float>(k) / static_cast<float>(model.spokes);
    add_box(m, Vec3(0), Vec3(w * 1.15f, r * 0.95f, r * 0.09f), glm::angleAxis(a, Vec3(1, 0, 0)));
  }
  return std::make_shared<const render::MeshData>(std::move(m));
}

std::shared_ptr<const render::MeshData> rim_of(std::size_t model) {
  static std::vector<std::shared_ptr<const render::MeshData>> meshes;
  const auto& list = changeable_wheels();
  if (meshes.empty())
    for (const auto& w : list) meshes.push_back(rim_mesh(w));
  return meshes[std::min(model, meshes.size() - 1)];
}

}  // namespace

void dress_wheels(engine::SceneObject& car, const WheelModel& model) {
  const auto& list = changeable_wheels();
  std::size_t index = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == model.name) index = i;
  for (const char* name : kWheelNames) {
    auto* wheel = car.find_descendant(name);
    if (!wheel) continue;
    const float d = 2 * model.radius;
    if (auto* tyre = wheel->child("Tyre")) tyre->set_local_scale(Vec3(d, model.width, d));
    if (auto* r = wheel->child("Rim"))
      if (auto* mr = r->get_component<render::MeshRenderer>()) {
        mr->mesh = rim_of(index);
        mr->color = model.rim;
      }
  }
}

namespace {

render::MeshRenderer& drawn(engine::SceneObject& o, std::shared_ptr<const render::MeshData> mesh, Color color,
                            int layer) {
  auto& r = o.add_component<render::MeshRenderer>();
  r.shape = render::Shape::mesh;
  r.mesh = std::move(mesh);
  r.color = color;
  r.layer = layer;
  return r;
}

// The painted shell, the glass cabin, the lamps and the trim. The shell and the glass come as
// lofts that take turns by distance: the fine one only where a car fills much of the view (the
// player's own car behind the chase camera, the car on the turntable), a car a few lengths off
// on half the triangles, and a car far off on a few hundred.
engine::SceneObject& add_body(engine::World& world, engine::SceneObject& car, const CarSpec& design) {
  struct Turn {
    LoftDetail detail;
    float from, to;  // metres; `to` 0 for no limit
  };
  // The qualities that spare a car's detail never draw the fine loft; the car keeps the lofts
  // of the quality its scene was built at.
  const bool spare = render::quality_settings(render::quality()).detail_reach.costly < 1;
  const std::vector<Turn> turns =
      spare
          ? std::vector<Turn>{{LoftDetail::mid, 0, kFarLoftDistance}, {LoftDetail::far, kFarLoftDistance, 0}}
          : std::vector<Turn>{{LoftDetail::near, 0, kMidLoftDistance},
                              {LoftDetail::mid, kMidLoftDistance, kFarLoftDistance},
                              {LoftDetail::far, kFarLoftDistance, 0}};
  const CarMeshes& nearest = car_meshes(design.model, turns.front().detail);
  auto& body = world.create_object("Body", &car);
  auto& cabin = world.create_object("Cabin", &body);
  for (const Turn& turn : turns) {
    const CarMeshes& loft = car_meshes(design.model, turn.detail);
    auto& paint = drawn(body, loft.body, design.paint, design.layer);
    paint.metallic = 0.35f;
    paint.gloss = 0.7f;
    auto& glass = drawn(cabin, loft.glass, kGlass, design.layer);
    glass.metallic = 0.8f;
    glass.gloss = 1;
    glass.castShadows = false;  // it lies on the shell, whose shadow is its own
    for (render::MeshRenderer* r : {&paint, &glass}) {
      r->minDistance = turn.from;
      r->maxDistance = turn.to;
      r->costlyDetail = true;
    }
  }
  for (auto [name, mesh, color] : {std::tuple{"Head Lights", nearest.head_lights, kHeadLight},
                                   std::tuple{"Tail Lights", nearest.tail_lights, kTailLight}}) {
    auto& lamp = drawn(world.create_object(name, &body), mesh, color, design.layer);
    lamp.unlit = true;  // they glow
    lamp.castShadows = false;
  }
  auto& trim = drawn(world.create_object("Trim", &body), nearest.trim, Color{1, 1, 1, 1}, design.layer);
  trim.metallic = 0.3f;
  trim.castShadows = false;  // like the glass, it lies on the shell
  // Where the nitro's flames come out: one at each pipe.
  for (const Vec3& at : exhaust_outlets(design.model))
    world.create_object("Exhaust", &body).set_local_position(at);
  return body;
}

void add_wheels(engine::World& world, engine::SceneObject& car, const Style& style, const CarSpec& design) {
  auto& wheels = world.create_object("Wheels", &car);
  const CarDesign& layout = car_design(design.model);
  const WheelModel& model = changeable_wheels()[static_cast<std::size_t>(style.wheel)];
  const engine::Quat axle = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
  for (int i = 0; i < 4; ++i) {
    auto& wheel = world.create_object(kWheelNames[i], &wheels);
    wheel.set_local_position(
        Vec3((i % 2 == 0 ? -0.5f : 0.5f) * layout.track, 0, (i < 2 ? 0.5f : -0.5f) * layout.wheelbase));
    auto& tyre = part(world, "Tyre", wheel, render::Shape::cylinder, kTyre, Vec3(0), Vec3(1), design.layer);
    tyre.set_local_rotation(axle);
    // The tyre around it casts the wheel's shadow.
    part(world, "Rim", wheel, render::Shape::mesh, model.rim, Vec3(0), Vec3(1), design.layer)
        .get_component<render::MeshRenderer>()
        ->castShadows = false;
  }
  dress_wheels(car, model);
}

const Style& style_of(const CarSpec& design) {
  return kStyles[static_cast<std::size_t>(std::clamp(design.model, 0, 5))];
}

}  // namespace

void paint_body(engine::SceneObject& body, const engine::Color& paint) {
  for (auto* r : body.get_components<render::MeshRenderer>()) r->color = paint;
}

std::vector<engine::Vec3> exhaust_outlets(int model) {
  const CarDesign& d = car_design(model);
  const Vec3 right(d.exhaust.x, d.exhaust.y - kRoadBelowOrigin, d.exhaust.z);
  if (!d.twin_exhaust) return {right};
  return {Vec3(-right.x, right.y, right.z), right};
}

engine::SceneObject& build_car_look(engine::World& world, const CarSpec& design,
                                    engine::SceneObject* parent) {
  const Style& style = style_of(design);
  auto& car = world.create_object(design.name, parent);
  car.set_tag(design.root_tag);
  add_body(world, car, design);
  add_wheels(world, car, style, design);
  // Where the wheels of a car of this style sit with it resting on them.
  const WheelModel& model = changeable_wheels()[static_cast<std::size_t>(style.wheel)];
  for (const char* name : kWheelNames)
    if (auto* wheel = car.find_descendant(name)) {
      Vec3 at = wheel->local_position();
      wheel->set_local_position(Vec3(at.x, 0.15f - model.radius * 0.5f, at.z));
    }
  return car;
}

engine::SceneObject& build_car(engine::World& world, const CarSpec& design, engine::SceneObject* parent) {
  const Style& style = style_of(design);
  auto& car = world.create_object(design.name, parent);
  car.set_tag(design.root_tag);

  auto& rb = car.add_component<physics::RigidBody>();
  rb.mass = style.mass;
  rb.drag = 0;  // the controller works out the air's drag itself
  rb.angularDrag = 0.3f;
  rb.centerOfMass = Vec3(0, 0, 0);

  auto& controller = car.add_component<CarController>();
  controller.maxspeed = design.top_speed;
  controller.player = design.player;
  controller.catalogue_id = design.catalogue_id;
  controller.former_name = design.former_name;
  controller.wheelModel = style.wheel;
  controller.body.wheelbase = car_design(design.model).wheelbase;
  controller.body.track = car_design(design.model).track;
  controller.body.front_drive = style.front_drive;
  controller.body.hardpoint_height = 0.15f;
  controller.body.com_height = 0;

  // Drawn parts.
  add_body(world, car, design).set_tag("Body");

  // The body's collider covers the shell and the lower cabin; two levels down, so that the
  // collider's parent's parent is the car.
  auto& colliders = world.create_object("Colliders", &car);
  auto& hull = world.create_object("Body Collider", &colliders);
  hull.set_tag(design.collider_tag);
  auto& box = hull.add_component<physics::BoxCollider>();
  const float hull_height = style.shell.y + style.cabin.y * 0.5f;
  box.size = Vec3(style.shell.x, hull_height, style.shell.z);
  box.center = Vec3(0, style.shell_y + hull_height / 2, 0);

  add_wheels(world, car, style, design);

  auto& sounds = world.create_object("All Audio Sources", &car);
  auto& engine_sound = world.create_object("Engine Sound", &sounds).add_component<audio::SoundSource>();
  engine_sound.clip = "engine";
  engine_sound.loop = true;
  auto& skid = world.create_object("Skid Sound", &sounds).add_component<audio::SoundSource>();
  skid.clip = "skid";
  skid.loop = true;
  auto& effect = world.create_object("Effect Sound", &sounds).add_component<audio::SoundSource>();
  effect.clip = "nitro";
  // Every sound of the car knows its design: the engine speaks with the design's voice.
  for (auto* source : {&engine_sound, &skid, &effect}) source->design = std::clamp(design.model, 0, 5);
  // The ground under the wheels off the road, and knocks and scrapes of the body.
  for (auto [name, clip] : {std::pair{"Ground Sound", "gravel"}, std::pair{"Impact Sound", "impact"}}) {
    auto& src = world.create_object(name, &sounds).add_component<audio::SoundSource>();
    src.clip = clip;
    src.loop = true;
  }
  return car;
}

}  // namespace vehicle
