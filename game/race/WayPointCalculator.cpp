/*
 * Ranks the cars by waypoint without sorting them. on_start launches build_table, which fills Ai
 * and PositionData in the same order, so one index means the same car in both; on_frame waits for
 * table_built. After that, each frame moves a car's Position by one place for each rival it has
 * newly passed or been passed by, with Pass remembering the rivals already counted.
 */
#include "game/race/WayPointCalculator.h"

#include "game/race/PositionCalculator.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

void WayPointCalculator::on_start() {
  start_routine(build_table());
}

engine::Routine WayPointCalculator::build_table() {
  co_await engine::seconds(0.5);
  auto computer_cars = world().find_objects_with_tag("Ai");
  const std::size_t n = computer_cars.size();
  Ai.clear();
  for (auto* car : computer_cars) Ai.emplace_back(car);
  Ai.emplace_back(world().find_object_with_tag("Player"));
  PositionData.clear();
  // Runs to n inclusive: n computer cars and then the player. All start in last place with no one
  // passed, so with three computer cars each Position is 4.
  for (std::size_t i = 0; i <= n; ++i) {
    ::PositionData record;
    record.Position = static_cast<int>(n + 1);
    record.Pass.assign(n + 1, false);
    // A scene with too few names gives the remaining cars an empty name rather than failing.
    if (i < NamesForPlayer.size()) record.Name = NamesForPlayer[i];
    PositionData.push_back(std::move(record));
  }
  if (NamesForPlayer.size() < n + 1)
    engine::log_warning(
        std::to_string(NamesForPlayer.size()) + " names for " + std::to_string(n + 1) + " cars",
        "WayPointCalculator");
  // Replaces any name the list gave the last record. TriggerComplete also relies on the player
  // being last when it stores the rank.
  PositionData.back().Name = "YOU";
  table_built = true;
}

int WayPointCalculator::waypoint_of(std::size_t car) const {
  auto* obj = Ai[car].get();
  auto* calc = obj ? obj->get_component<PositionCalculator>() : nullptr;
  // A missing car, or one without a PositionCalculator, counts as being at waypoint 0.
  return calc ? calc->currentWaypoint : 0;
}

void WayPointCalculator::on_frame() {
  if (!table_built) return;
  const std::size_t cars = Ai.size();
  // Each car's waypoint once a frame; the pairwise steps below only read them.
  waypoints_.resize(cars);
  for (std::size_t i = 0; i < cars; ++i) waypoints_[i] = waypoint_of(i);
  for (std::size_t i = 0; i < cars; ++i) {
    for (std::size_t j = 0; j < cars; ++j) {
      int wi = waypoints_[i], wj = waypoints_[j];
      auto& rec = PositionData[i];
      // Pass[j] keeps a lead from being counted again next frame. Of four cars, one ahead of two
      // others goes from 4 to 3 to 2 and stays there. Equal waypoints change nothing: the mark is
      // taken back once the rival is strictly ahead.
      if (wi > wj && rec.Position > 1 && !rec.Pass[j]) {
        rec.Pass[j] = true;
        rec.Position -= 1;
      } else if (wi < wj && rec.Pass[j]) {
        rec.Pass[j] = false;
        rec.Position += 1;
      }
    }
  }
}

ENGINE_REFLECT(PositionData) {
  t.field("Name", &PositionData::Name)
      .field("Position", &PositionData::Position)
      .field("Pass", &PositionData::Pass);
}

ENGINE_REFLECT(WayPointCalculator) {
  t.static_field("instance", &WayPointCalculator::instance)
      .field("PositionData", &WayPointCalculator::PositionData)
      .field("Ai", &WayPointCalculator::Ai)
      .field("NamesForPlayer", &WayPointCalculator::NamesForPlayer);
}
