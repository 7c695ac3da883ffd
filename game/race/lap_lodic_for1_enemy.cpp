/*
 * Runs a lap race between two cars, each with a counter raised by its own operation. When the race
 * ends, results mutes both cars and passes the counters to decide_by_laps, where the smaller one
 * leads. Pausing freezes and mutes both cars together, and resuming reverses both.
 */
#include "game/race/lap_lodic_for1_enemy.h"

#include "game/core/car.h"
#include "game/race/lap_logic.h"
#include "platform/engine/reflect.h"

// A raised counter counts against its owner, because the smallest one wins in decide_by_laps.
void lap_lodic_for1_enemy::Setplayer() {
  count_lap(Player, player_txt.get());
}
void lap_lodic_for1_enemy::setenemy1() {
  count_lap(Enemy1, enemy1_txt.get());
}

void lap_lodic_for1_enemy::results() {
  game::show_sounds(player_car(), false);
  game::show_sounds(Enemy_vehical1.get(), false);
  // The array is refilled for each decision because decide_by_laps sorts it in place. With Player
  // 2 and Enemy1 1 it becomes 1, 2; the player's 2 is found second, so the level fails.
  position.assign({Player, Enemy1});
  decide_by_laps(Player, position);
}

void lap_lodic_for1_enemy::playerkinematic() {
  game::set_kinematic(player_car(), true);
}

// Pausing this race leaves the player's controller alone.
void lap_lodic_for1_enemy::soundsoff() {
  game::set_kinematic(player_car(), true);
  game::set_kinematic(Enemy_vehical1.get(), true);
  game::show_sounds(player_car(), false);
  game::show_sounds(Enemy_vehical1.get(), false);
}

// Releases both cars, so a player frozen earlier by playerkinematic is freed here as well.
void lap_lodic_for1_enemy::soundson() {
  game::set_kinematic(player_car(), false);
  game::set_kinematic(Enemy_vehical1.get(), false);
  game::show_sounds(player_car(), true);
  game::show_sounds(Enemy_vehical1.get(), true);
}

ENGINE_REFLECT(lap_lodic_for1_enemy) {
  t.field("Enemy1", &lap_lodic_for1_enemy::Enemy1)
      .field("Player", &lap_lodic_for1_enemy::Player)
      .field("position", &lap_lodic_for1_enemy::position)
      .field("obj", &lap_lodic_for1_enemy::obj)
      .field("Enemy_vehical1", &lap_lodic_for1_enemy::Enemy_vehical1)
      .field("player_txt", &lap_lodic_for1_enemy::player_txt)
      .field("enemy1_txt", &lap_lodic_for1_enemy::enemy1_txt)
      .op("Setplayer", &lap_lodic_for1_enemy::Setplayer)
      .op("setenemy1", &lap_lodic_for1_enemy::setenemy1)
      .op("getplayer", &lap_lodic_for1_enemy::getplayer)
      .op("getEnemy1", &lap_lodic_for1_enemy::getEnemy1)
      .op("results", &lap_lodic_for1_enemy::results)
      .op("playerkinematic", &lap_lodic_for1_enemy::playerkinematic)
      .op("soundsoff", &lap_lodic_for1_enemy::soundsoff)
      .op("soundson", &lap_lodic_for1_enemy::soundson);
}
