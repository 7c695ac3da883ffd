/*
 * Ranks the player and three computer cars by distance to the current checkpoint on each frame
 * while `isstart` is set, and turns the last ranking into a win or a loss when Results is called.
 * SetTarget moves the checkpoint on, and Results reports to the LEVEL hub and stops the ranking.
 * The pause operations freeze and silence the same four cars and later release them.
 */
#include "game/race/Laping_distance_measure.h"

#include "game/core/car.h"
#include "game/race/Distance_measure.h"
#include "game/race/LEVEL.h"
#include "platform/engine/reflect.h"

void Laping_distance_measure::on_start() {
  if (!targets.empty()) current_target = targets[0];
  if (obj) player1 = obj->player;
}

void Laping_distance_measure::on_frame() {
  if (!isstart) return;
  // Cars and labels must stay in the same order, since places[0] becomes A, the player's place.
  // Distances 30, 12, 45 and 12 give places 2, 0, 3 and 0.
  auto places = rank_four({player1.get(), player2.get(), player3.get(), player4.get()}, current_target.get(),
                          positions, distances, {p1.get(), p2.get(), p3.get(), p4.get()});
  A = places[0];
  B = places[1];
  C = places[2];
  D = places[3];
}

void Laping_distance_measure::SetTarget() {
  // next_checkpoint takes `index` by reference, so the progress along the course is kept here
  // between calls.
  current_target = next_checkpoint(targets, index);
}

std::vector<engine::SceneObject*> Laping_distance_measure::cars_for_pause() const {
  // This list is built from the manager's player and the Enemy_vehical fields, not from player1 to
  // player4, and an entry is null when its reference is empty.
  return {obj ? obj->player.get() : nullptr, Enemy_vehical1.get(), Enemy_vehical2.get(),
          Enemy_vehical3.get()};
}

void Laping_distance_measure::Results() {
  if (obj && obj->player_txt) obj->player_txt->text = "";
  for (auto* car : cars_for_pause()) game::show_sounds(car, false);
  if (auto* level = LEVEL::instance.get()) {
    // A holds the player's place from the last ranked frame; nothing is measured again here.
    if (A == 0)
      level->Levelcomplete();
    else
      level->Levelfail();
  }
  // Only the first two labels are cleared; the others keep their last places on screen.
  if (p1) p1->text = "";
  if (p2) p2->text = "";
  // Were the ranking left running, the next frame would write places over the labels just cleared.
  isstart = false;
}

void Laping_distance_measure::SETVEHICAL_KINEMATIC() {
  game::set_kinematic(obj ? obj->player.get() : nullptr, true);
}

void Laping_distance_measure::soundoff() {
  // All cars are made kinematic before the first one is silenced; soundon undoes both for the same
  // list.
  for (auto* car : cars_for_pause()) game::set_kinematic(car, true);
  for (auto* car : cars_for_pause()) game::show_sounds(car, false);
}

void Laping_distance_measure::soundon() {
  for (auto* car : cars_for_pause()) game::set_kinematic(car, false);
  for (auto* car : cars_for_pause()) game::show_sounds(car, true);
}

ENGINE_REFLECT(Laping_distance_measure) {
  using L = Laping_distance_measure;
  t.field("obj", &L::obj)
      .field("targets", &L::targets)
      .field("distances", &L::distances)
      .field("player1", &L::player1)
      .field("player2", &L::player2)
      .field("player3", &L::player3)
      .field("player4", &L::player4)
      .field("current_target", &L::current_target)
      .field("positions", &L::positions)
      .field("Enemy_vehical1", &L::Enemy_vehical1)
      .field("Enemy_vehical2", &L::Enemy_vehical2)
      .field("Enemy_vehical3", &L::Enemy_vehical3)
      .field("isstart", &L::isstart)
      .field("A", &L::A)
      .field("B", &L::B)
      .field("C", &L::C)
      .field("D", &L::D)
      .field("index", &L::index)
      .field("p1", &L::p1)
      .field("p2", &L::p2)
      .field("p3", &L::p3)
      .field("p4", &L::p4)
      .op("setStart", &L::setStart)
      .op("SetTarget", &L::SetTarget)
      .op("Results", &L::Results)
      .op("SETVEHICAL_KINEMATIC", &L::SETVEHICAL_KINEMATIC)
      .op("soundoff", &L::soundoff)
      .op("soundon", &L::soundon);
}
