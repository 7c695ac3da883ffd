/*
 * Ranks two racers by straight-line distance to a shared checkpoint and settles the race. While
 * isstart is set, each frame refills the distances and stores zero-based places in A and B, shown
 * on the labels counting from one. SetTarget moves both racers on to another checkpoint. Results
 * judges by the places the last ranked frame left, so on_frame must have run before it. The free
 * functions also offer the ranking for a longer list of cars.
 */
#include "game/race/Distance_measure.h"

#include <algorithm>

#include "game/core/car.h"
#include "game/core/saved_state.h"
#include "game/race/LEVEL.h"
#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"

// `sorted` must be a different vector from `in_car_order`, or sorting would destroy the car order
// the places are looked up by.
void rank_by_distance(const std::vector<float>& in_car_order, std::vector<float>& sorted,
                      std::vector<int>& places) {
  sorted = in_car_order;
  std::sort(sorted.begin(), sorted.end());
  places.resize(in_car_order.size());
  // A place is the number of strictly nearer cars, so ties share one: {30, 10, 10} gives {2, 0,
  // 0}. Exact comparison works because `sorted` holds copies of the same values.
  for (std::size_t i = 0; i < in_car_order.size(); ++i)
    places[i] = static_cast<int>(std::find(sorted.begin(), sorted.end(), in_car_order[i]) - sorted.begin());
}

engine::SceneObject* next_checkpoint(const std::vector<engine::Ref<engine::SceneObject>>& targets,
                                     int& index) {
  index = game::sat_add(index, 1);
  int k = game::stored_index("checkpoint", index, targets.size());
  // On this path `index` has already been advanced, although no checkpoint is returned.
  if (k < 0) return nullptr;
  index = k;
  return targets[k].get();
}

float distance_between(const engine::SceneObject* a, const engine::SceneObject* b) {
  // A missing object counts as distance 0, so without a target all cars tie for first place.
  return a && b ? glm::distance(a->position(), b->position()) : 0.0f;
}

// Takes any number of cars. Labels pair with cars by index and count from one, while the returned
// places count from zero.
std::vector<int> rank_four(const std::vector<const engine::SceneObject*>& cars,
                           const engine::SceneObject* target, std::vector<float>& positions,
                           std::vector<float>& distances, const std::vector<ui::Label*>& labels) {
  positions.clear();
  for (const auto* car : cars) positions.push_back(distance_between(car, target));
  std::vector<int> places;
  rank_by_distance(positions, distances, places);
  for (std::size_t i = 0; i < labels.size() && i < places.size(); ++i)
    if (labels[i]) labels[i]->text = ui::format_decimal(places[i] + 1);
  return places;
}

void Distance_measure::on_start() {
  if (!targets.empty()) current_target = targets[0];
  // These are copies taken once at start; Results and the pause methods read obj->player afresh.
  if (obj) {
    player1 = obj->player;
    p1 = obj->player_txt;
  }
}

void Distance_measure::on_frame() {
  if (!isstart) return;
  // The player goes first and the opponent second; A and B below rely on that order.
  positions.assign({distance_between(player1.get(), current_target.get()),
                    distance_between(player2.get(), current_target.get())});
  std::vector<int> places;
  rank_by_distance(positions, distances, places);
  // Distances of 12 and 20 give A = 0 and B = 1, shown as 1 and 2.
  A = places[0];
  B = places[1];
  if (p1) p1->text = ui::format_decimal(A + 1);
  if (p2) p2->text = ui::format_decimal(B + 1);
}

void Distance_measure::SetTarget() {
  current_target = next_checkpoint(targets, index);
}

void Distance_measure::Results() {
  // This is null when obj or its player is not set, and is passed on to the helpers as it is.
  engine::SceneObject* player = obj ? obj->player.get() : nullptr;
  game::set_sound_mode(Enemy_vehical.get(), false);
  game::set_sound_mode(player, false);
  game::show_sounds(player, false);
  game::show_sounds(Enemy_vehical.get(), false);
  if (auto* level = LEVEL::instance.get()) {
    // The comparison is strict, so a tie counts as a loss. Without a LEVEL instance neither
    // outcome is announced, but the race still ends below.
    if (A < B) {
      level->Levelcomplete();
      for (auto& p : particles)
        if (p) p->Play();
    } else {
      level->Levelfail();
    }
  }
  if (p1) p1->text = "";
  if (p2) p2->text = "";
  // Stops on_frame from ranking again and writing over the labels just cleared.
  isstart = false;
}

void Distance_measure::SETVEHICAL_KINEMATIC() {
  game::set_kinematic(obj ? obj->player.get() : nullptr, true);
}

// Silences and freezes both vehicles but leaves isstart alone, so ranking goes on during a pause.
void Distance_measure::Onpause() {
  engine::SceneObject* player = obj ? obj->player.get() : nullptr;
  game::show_sounds(player, false);
  game::show_sounds(Enemy_vehical.get(), false);
  game::set_kinematic(player, true);
  game::set_kinematic(Enemy_vehical.get(), true);
}

// Sets fixed states instead of restoring earlier ones, so a player frozen by SETVEHICAL_KINEMATIC
// is released here too.
void Distance_measure::Onpause_end() {
  engine::SceneObject* player = obj ? obj->player.get() : nullptr;
  game::show_sounds(player, true);
  game::show_sounds(Enemy_vehical.get(), true);
  game::set_kinematic(player, false);
  game::set_kinematic(Enemy_vehical.get(), false);
}

ENGINE_REFLECT(Distance_measure) {
  t.field("obj", &Distance_measure::obj)
      .field("targets", &Distance_measure::targets)
      .field("distances", &Distance_measure::distances)
      .field("player1", &Distance_measure::player1)
      .field("player2", &Distance_measure::player2)
      .field("current_target", &Distance_measure::current_target)
      .field("positions", &Distance_measure::positions)
      .field("Enemy_vehical", &Distance_measure::Enemy_vehical)
      .field("isstart", &Distance_measure::isstart)
      .field("particles", &Distance_measure::particles)
      .field("A", &Distance_measure::A)
      .field("B", &Distance_measure::B)
      .field("index", &Distance_measure::index)
      .field("p1", &Distance_measure::p1)
      .field("p2", &Distance_measure::p2)
      .op("setStart", &Distance_measure::setStart)
      .op("SetTarget", &Distance_measure::SetTarget)
      .op("Results", &Distance_measure::Results)
      .op("SETVEHICAL_KINEMATIC", &Distance_measure::SETVEHICAL_KINEMATIC)
      .op("Onpause", &Distance_measure::Onpause)
      .op("Onpause_end", &Distance_measure::Onpause_end);
}
