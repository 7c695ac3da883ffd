/*
 * Keeps the lone player's lap counter and turns it into a win or a failure when results is called.
 * The player's car is looked up through obj on each call, so without a manager the car passed on
 * is null. Freezing and muting are separate operations here, each with its own reverse.
 */
#include "game/race/complete_lap.h"

#include "game/core/car.h"
#include "game/race/LEVEL.h"
#include "game/race/lap_logic.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void complete_lap::Setplayer() {
  count_lap(Player, player_txt.get());
  prefs::set_int("l1", 4);
}

// The car is muted before the level is looked up, so it falls silent even when there is no LEVEL
// to receive a result.
void complete_lap::results() {
  game::show_sounds(player_car(), false);
  auto* level = LEVEL::instance.get();
  if (!level) return;
  // The test is for equality, so a counter of 3 ends in Levelfail just as a counter of 1 does.
  if (Player == 2)
    level->Levelcomplete();
  else
    level->Levelfail();
}

void complete_lap::playerkinematic() {
  game::set_kinematic(player_car(), true);
}
void complete_lap::Applygravity() {
  game::set_kinematic(player_car(), false);
}
void complete_lap::soundsoff() {
  game::show_sounds(player_car(), false);
}
void complete_lap::soundson() {
  game::show_sounds(player_car(), true);
}

ENGINE_REFLECT(complete_lap) {
  t.field("Player", &complete_lap::Player)
      .field("obj", &complete_lap::obj)
      .field("player_txt", &complete_lap::player_txt)
      .op("Setplayer", &complete_lap::Setplayer)
      .op("getplayer", &complete_lap::getplayer)
      .op("results", &complete_lap::results)
      .op("playerkinematic", &complete_lap::playerkinematic)
      .op("Applygravity", &complete_lap::Applygravity)
      .op("soundsoff", &complete_lap::soundsoff)
      .op("soundson", &complete_lap::soundson);
}
