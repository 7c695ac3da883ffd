/*
 * Ranks four cars against the current checkpoint on each active frame and fires the level's result
 * from the player's last place. Ranking runs between setStart(true) and Results, while SetTarget
 * moves the checkpoint along the course. The cars are referenced twice: player1 to player4 are
 * measured, while the manager's player and the Enemy_vehical references are muted and frozen.
 */
#include "game/race/position_with2_Enemies.h"

#include "game/core/car.h"
#include "game/race/Distance_measure.h"
#include "game/race/LEVEL.h"
#include "platform/engine/reflect.h"

// The player's car for ranking is taken from the manager once, here. Pausing and results read it
// from the manager afresh. With no targets, current_target keeps the value it already had.
void position_with2_Enemies::on_start() {
  if (!targets.empty()) current_target = targets[0];
  if (obj) player1 = obj->player;
}

void position_with2_Enemies::on_frame() {
  if (!isstart) return;
  // The player goes in first, so the first place returned is the player's; Results and the reading
  // of this race rely on that order.
  auto places = rank_four({player1.get(), player2.get(), player3.get(), player4.get()}, current_target.get(),
                          positions, distances, {p1.get(), p2.get(), p3.get(), p4.get()});
  A = places[0];
  B = places[1];
  C = places[2];
  D = places[3];
}

void position_with2_Enemies::SetTarget() {
  // The ranking picks up the new target on its next active frame.
  current_target = next_checkpoint(targets, index);
}

// Entries may be null, for an unset reference or a missing manager. The list is rebuilt on each
// call, so it follows the current references.
std::vector<engine::SceneObject*> position_with2_Enemies::cars_for_pause() const {
  return {obj ? obj->player.get() : nullptr, Enemy_vehical.get(), Enemy_vehical1.get(), Enemy_vehical2.get()};
}

void position_with2_Enemies::Results() {
  engine::SceneObject* player = obj ? obj->player.get() : nullptr;
  game::set_sound_mode(Enemy_vehical.get(), false);
  game::set_sound_mode(player, false);
  for (auto* car : cars_for_pause()) game::show_sounds(car, false);
  if (auto* level = LEVEL::instance.get()) {
    // Places count from 0 here, so 0 means the player was first when last ranked.
    if (A == 0) {
      level->Levelcomplete();
      for (auto& p : particles)
        if (p) p->Play();
    } else {
      level->Levelfail();
    }
  }
  for (auto* l : {p1.get(), p2.get(), p3.get(), p4.get()})
    if (l) l->text = "";
  // Stops the ranking, which is handed the same labels each frame, so the emptied labels stay
  // empty.
  isstart = false;
}

void position_with2_Enemies::SETVEHICAL_KINEMATIC() {
  game::set_kinematic(obj ? obj->player.get() : nullptr, true);
}

void position_with2_Enemies::Onpause() {
  for (auto* car : cars_for_pause()) game::show_sounds(car, false);
  for (auto* car : cars_for_pause()) game::set_kinematic(car, true);
}

// Frees every car in the list, including a player frozen by SETVEHICAL_KINEMATIC.
void position_with2_Enemies::Onpause_end() {
  for (auto* car : cars_for_pause()) game::show_sounds(car, true);
  for (auto* car : cars_for_pause()) game::set_kinematic(car, false);
}

ENGINE_REFLECT(position_with2_Enemies) {
  using P = position_with2_Enemies;
  t.field("obj", &P::obj)
      .field("targets", &P::targets)
      .field("distances", &P::distances)
      .field("player1", &P::player1)
      .field("player2", &P::player2)
      .field("player3", &P::player3)
      .field("player4", &P::player4)
      .field("current_target", &P::current_target)
      .field("positions", &P::positions)
      .field("Enemy_vehical", &P::Enemy_vehical)
      .field("Enemy_vehical1", &P::Enemy_vehical1)
      .field("Enemy_vehical2", &P::Enemy_vehical2)
      .field("isstart", &P::isstart)
      .field("particles", &P::particles)
      .field("A", &P::A)
      .field("B", &P::B)
      .field("C", &P::C)
      .field("D", &P::D)
      .field("index", &P::index)
      .field("p1", &P::p1)
      .field("p2", &P::p2)
      .field("p3", &P::p3)
      .field("p4", &P::p4)
      .op("setStart", &P::setStart)
      .op("SetTarget", &P::SetTarget)
      .op("Results", &P::Results)
      .op("SETVEHICAL_KINEMATIC", &P::SETVEHICAL_KINEMATIC)
      .op("Onpause", &P::Onpause)
      .op("Onpause_end", &P::Onpause_end);
}
