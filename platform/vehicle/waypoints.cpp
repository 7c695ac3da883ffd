/*
 * Answers how many waypoints a course has and where each one lies, from the explicit list or, when
 * that is empty, from the live child objects. The three queries choose their source in the same
 * way and leave out children being destroyed, so their counts and indices agree.
 */
#include "platform/vehicle/waypoints.h"

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace vehicle {

std::vector<engine::Vec3> WaypointsContainer::waypoints() const {
  if (!points.empty()) return points;
  std::vector<engine::Vec3> out;
  for (auto* c : object().children())
    if (!c->being_destroyed()) out.push_back(c->position());
  return out;
}

int WaypointsContainer::count() const {
  if (!points.empty()) return static_cast<int>(points.size());
  int n = 0;
  for (auto* c : object().children()) n += !c->being_destroyed();
  return n;
}

engine::Vec3 WaypointsContainer::at(int i) const {
  int n = count();
  // Has to come before the modulo, which would otherwise divide by zero.
  if (n == 0) return engine::Vec3(0);
  // The second modulo brings negative indices into range: with n = 5, i = -1 gives -1 and then 4,
  // the last waypoint, while i = 7 gives 2.
  int k = ((i % n) + n) % n;
  if (!points.empty()) return points[static_cast<std::size_t>(k)];
  int seen = 0;
  for (auto* c : object().children()) {
    // Skipped before `seen` moves on, so k runs over the same children that count() counted.
    if (c->being_destroyed()) continue;
    if (seen++ == k) return c->position();
  }
  return engine::Vec3(0);
}

WaypointsContainer* find_waypoints_container(engine::World& world) {
  auto* o = world.find_object("Waypoints Container");
  return o ? o->get_component<WaypointsContainer>() : nullptr;
}

ENGINE_REFLECT(WaypointsContainer) {
  t.field("points", &WaypointsContainer::points).property("count", [](WaypointsContainer& w) {
    return w.count();
  });
}

}  // namespace vehicle
