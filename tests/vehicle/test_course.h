#pragma once
// A course laid out the way the race scenes lay theirs: a 16 m road on a closed line through
// control points, walls 3 m beyond each edge, a ground box below, waypoints every 16 m and a
// starting grid just before waypoint 0. The benchmarks race on it too.
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/waypoints.h"
#include "scenes/geometry.h"

namespace vehicle_test {

using engine::Vec2;
using engine::Vec3;

struct TestCourse {
  std::vector<scenes::Frame> line;
  vehicle::WaypointsContainer* waypoints = nullptr;
  engine::SceneObject* root = nullptr;

  // Grid slot k (0 is the front right), a car's origin 0.6 m above the road, and its heading.
  Vec3 slot(int k) const {
    const scenes::Frame& s0 = line[line.size() - 3];
    return s0.point + s0.side * ((k % 2 == 0) ? 3.5f : -3.5f) -
           s0.along * (6.0f * static_cast<float>(k / 2)) + Vec3(0, 0.6f, 0);
  }
  engine::Quat heading() const { return glm::quatLookAtLH(line[line.size() - 3].along, Vec3(0, 1, 0)); }
  float length() const {
    float l = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
      l += glm::length(line[(i + 1) % line.size()].point - line[i].point);
    return l;
  }
};

// The first London course: about 1.3 km of sweeping bends and two hairpin-like corners.
inline std::vector<Vec2> london_points() {
  return {{228, -23},  {174, 82},   {9, 125},   {-74, 128}, {-186, 61},
          {-201, -32}, {-80, -143}, {31, -112}, {122, -70}};
}

inline TestCourse build_course(engine::World& w, const std::vector<Vec2>& points = london_points()) {
  constexpr float kRoadWidth = 16;
  TestCourse c;
  c.line = scenes::centre_line(points, 4);
  c.root = &w.create_object("Course");
  auto& road = w.create_object("Road", c.root);
  auto road_mesh = scenes::strip(c.line, -kRoadWidth / 2, kRoadWidth / 2, 0.02f);
  road.add_component<physics::MeshCollider>().set_mesh(road_mesh.positions, road_mesh.indices);
  for (float side : {-1.0f, 1.0f}) {
    auto wall = scenes::wall(c.line, side * (kRoadWidth / 2 + 3), 0, 1.2f);
    w.create_object(side < 0 ? "Wall Left" : "Wall Right", c.root)
        .add_component<physics::MeshCollider>()
        .set_mesh(wall.positions, wall.indices);
  }
  auto& ground = w.create_object("Ground", c.root);
  ground.set_position(Vec3(0, -0.5f, 0));
  ground.set_local_scale(Vec3(1400, 1, 1400));
  ground.add_component<physics::BoxCollider>();
  auto& wp = w.create_object("Waypoints Container", c.root);
  c.waypoints = &wp.add_component<vehicle::WaypointsContainer>();
  for (std::size_t i = 0; i < c.line.size(); i += 4) c.waypoints->points.push_back(c.line[i].point);
  return c;
}

// A car on grid slot k, driven by a computer unless it is the player's.
inline engine::SceneObject& grid_car(engine::World& w, const TestCourse& c, int k, bool computer,
                                     float top_speed = 160, int model = 0) {
  vehicle::CarSpec design;
  design.name = "Car " + std::to_string(k);
  design.root_tag = computer ? "Ai" : "Player";
  design.collider_tag = computer ? "Enemy" : "Body1";
  design.top_speed = top_speed;
  design.model = model;
  design.player = !computer;
  auto& car = vehicle::build_car(w, design);
  car.set_position(c.slot(k));
  car.set_rotation(c.heading());
  if (computer) vehicle::add_computer_driver(car);
  return car;
}

}  // namespace vehicle_test
