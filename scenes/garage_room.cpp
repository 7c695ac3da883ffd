// The showroom: a lit room with a turntable carrying the six cars, the neon glows under them,
// and the camera rig (the orbit rig tagged "CamRotate", the glide rig with the viewpoints and
// the purchase animator, and the main camera tagged "MainCamera").
#include <array>
#include <memory>

#include "game/race/CameraRotate.h"
#include "game/race/TargetView.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/catalogue.h"
#include "scenes/effects_pieces.h"
#include "scenes/garage_parts.h"

namespace scenes::garage_scene {

namespace {

using engine::Color;
using engine::Vec3;

render::MeshRenderer& shape(World& w, SceneObject& parent, std::string name, render::Shape s, Vec3 at,
                            Vec3 size, Color c) {
  auto& o = object(w, std::move(name), &parent, at);
  o.set_local_scale(size);
  auto& r = o.add_component<render::MeshRenderer>();
  r.shape = s;
  r.color = c;
  return r;
}

// A box whose top face is narrowed and shortened: the hull and the cabin of a car.
void tapered_box(render::MeshData& m, Vec3 lo, Vec3 hi, float top_inset_x, float top_front, float top_back) {
  const Vec3 centre = (lo + hi) * 0.5f;
  std::array<Vec3, 8> p = {
      Vec3(lo.x, lo.y, lo.z),
      Vec3(hi.x, lo.y, lo.z),
      Vec3(hi.x, lo.y, hi.z),
      Vec3(lo.x, lo.y, hi.z),
      Vec3(lo.x + top_inset_x, hi.y, lo.z + top_back),
      Vec3(hi.x - top_inset_x, hi.y, lo.z + top_back),
      Vec3(hi.x - top_inset_x, hi.y, hi.z - top_front),
      Vec3(lo.x + top_inset_x, hi.y, hi.z - top_front),
  };
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : faces) {
    Vec3 a = p[f[0]], b = p[f[1]], c = p[f[2]], d = p[f[3]];
    Vec3 n = glm::normalize(glm::cross(b - a, d - a));
    if (glm::dot(n, (a + c) * 0.5f - centre) < 0) n = -n;
    auto i = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& q : {a, b, c, d}) {
      m.positions.push_back(q);
      m.normals.push_back(n);
    }
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  }
}

std::shared_ptr<const render::MeshData> body_mesh(int model) {
  // Body styles differ in length, height and the cabin's place.
  const float length = 4.1f + 0.08f * static_cast<float>(model);
  const float height = model == 2 ? 0.62f : 0.55f - 0.02f * static_cast<float>(model % 3);
  render::MeshData m;
  tapered_box(m, Vec3(-0.92f, 0.32f, -length / 2), Vec3(0.92f, 0.32f + height, length / 2), 0.04f, 0.35f,
              0.1f);
  float cabin_back = -length / 2 + 1.0f + 0.05f * static_cast<float>(model);
  tapered_box(m, Vec3(-0.8f, 0.32f + height, cabin_back),
              Vec3(0.8f, 0.32f + height + 0.44f, cabin_back + 2.0f), 0.12f, 0.55f, 0.3f);
  return std::make_shared<const render::MeshData>(std::move(m));
}

// The package builds the car's parts; where it leaves the body undrawn the showroom gives it a
// hull in the car's paint and four wheels, so there is something to look at and to paint.
void dress(World& w, SceneObject& car, const catalogue::CarModel& model, int index) {
  auto* body = car.child("Body");
  if (!body || body->get_component<render::MeshRenderer>()) return;
  auto& r = body->add_component<render::MeshRenderer>();
  r.shape = render::Shape::mesh;
  r.mesh = body_mesh(index);
  r.color = model.paint;
  r.metallic = 0.6f;
  const float half = (4.1f + 0.08f * static_cast<float>(index)) / 2 - 0.75f;
  int k = 0;
  for (float z : {half, -half})
    for (float x : {-0.86f, 0.86f}) {
      auto& wheel = object(w, "Wheel " + std::to_string(++k), &car, Vec3(x, 0.36f, z));
      wheel.set_local_rotation(engine::quat_from_euler(Vec3(0, 0, 90)));
      wheel.set_local_scale(Vec3(0.72f, 0.26f, 0.72f));
      auto& tyre = wheel.add_component<render::MeshRenderer>();
      tyre.shape = render::Shape::cylinder;
      tyre.color = {0.06f, 0.06f, 0.07f, 1};
      shape(w, wheel, "Rim", render::Shape::cylinder, Vec3(0), Vec3(0.62f, 1.04f, 0.62f),
            {0.75f, 0.76f, 0.8f, 1})
          .metallic = 0.9f;
    }
}

// The room: its light and the stage the turntable stands on.
SceneObject& build_hall(World& w, float table_top) {
  auto& room = object(w, "Showroom");
  auto& sun = object(w, "Light", &room, Vec3(0, 10, 0));
  sun.set_local_rotation(engine::quat_from_euler(Vec3(55, 35, 0)));
  auto& light = sun.add_component<render::Light>();
  light.intensity = 1.1f;
  light.ambient = {0.32f, 0.34f, 0.42f, 1};
  build_stage(w, room, table_top);
  return room;
}

// The six cars on the turntable, which turns them slowly; only the car on show is active.
SceneObject& place_cars(Garage& g, SceneObject& room, float table_top) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& table = object(w, "Turntable", &room, Vec3(0, table_top, 0));
  spin(table, 12);
  for (int i = 0; i < 6; ++i) {
    const auto& model = catalogue::car(i);
    vehicle::CarSpec design = catalogue::car_spec(i);
    design.name = catalogue::car_object_name(i);
    design.root_tag = "Player";
    design.collider_tag = "Body1";
    // The car on show is the package's active player vehicle: the tuning acts on it.
    design.player = true;
    auto& car = vehicle::build_car(w, design, &table);
    vehicle::set_kinematic(car, true);
    if (auto* c = vehicle::controller_of(car)) c->set_sound(false);
    dress(w, car, model, i);
    car.set_active(false);
    cm.Cars.emplace_back(&car);
    cm.CarPrices.push_back(model.price);
    cm.EngineDefaultPowers.push_back(model.factory_power);
  }
  return table;
}

// The neon glows under the car on show, all off at first.
void place_neon(Garage& g, SceneObject& table) {
  static const std::pair<const char*, Color> kNeon[4] = {{"Neon Blue", {0.1f, 0.5f, 1, 1}},
                                                         {"Neon Pink", {1, 0.2f, 0.7f, 1}},
                                                         {"Neon Green", {0.2f, 1, 0.35f, 1}},
                                                         {"Neon Gold", {1, 0.75f, 0.1f, 1}}};
  for (const auto& [name, color] : kNeon) {
    auto& glow = shape(g.w, table, name, render::Shape::plane, Vec3(0, 0.03f, 0), Vec3(2.6f, 1, 5), color);
    glow.unlit = true;
    glow.castShadows = false;
    glow.object().set_active(false);
    g.neon.push_back(&glow.object());
  }
}

// Camera rig: the orbit rig keeps its start angles about the car; the glide rig below it
// moves between the viewpoints; the camera itself sits on the glide rig.
void build_camera_rig(Garage& g, SceneObject& room) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& focus = object(w, "Showroom Focus", &room, Vec3(0, 0.7f, 0));
  auto& rig = object(w, "Camera Rig", nullptr, Vec3(0, 2.3f, -7.4f));
  rig.set_tag("CamRotate");
  rig.set_local_rotation(glm::quatLookAtLH(glm::normalize(focus.position() - rig.position()), Vec3(0, 1, 0)));
  auto& orbit = rig.add_component<CameraRotate>();
  orbit.targetObject = &focus;
  orbit.averageDistance = glm::length(focus.position() - rig.position());
  orbit.minDistance = 3;
  orbit.maxDistance = 12;

  auto& glide = object(w, "Camera Glide", &rig);
  auto& view = glide.add_component<TargetView>();
  view.Speed = 3;
  // Viewpoints on the rig: the whole car, the engine bay from the front, the wheels low down.
  auto& whole = object(w, "View Car", &rig);
  auto& engine_view = object(w, "View Engine", &rig, Vec3(0.2f, -0.3f, 0.9f));
  engine_view.set_local_rotation(engine::quat_from_euler(Vec3(3, 0, 0)));
  auto& wheels = object(w, "View Wheels", &rig, Vec3(0.4f, -1.0f, 0.8f));
  wheels.set_local_rotation(engine::quat_from_euler(Vec3(-5, 0, 0)));
  view.Points = {&whole, &engine_view, &wheels};
  cm.CameraView = &view;
  auto& animator = glide.add_component<anim::Animator>();
  animator.set_enabled(false);
  cm.CameraAnimator = &animator;

  auto& cam = object(w, "Main Camera", &glide);
  cam.set_tag("MainCamera");
  auto& lens = cam.add_component<render::Camera>();
  lens.fieldOfView = 48;
  lens.farClip = 200;

  // The modification view: the rig swings left so the car stands beside the upgrade column.
  cm.CameraRotate = Vec3(10, 18, 0);
  cm.CameraOriginalPos = Vec3(-3.2f, 2.0f, -6.6f);
  cm.CameraPos1 = Vec3(0, 0, 0.6f);
}

}  // namespace

void build_room(Garage& g) {
  constexpr float kTableTop = 0.03f;
  auto& room = build_hall(g.w, kTableTop);
  auto& table = place_cars(g, room, kTableTop);
  place_neon(g, table);
  build_camera_rig(g, room);
}

}  // namespace scenes::garage_scene
