/*
 * Holds the counting and deciding helpers shared by the lap races, and the three-car race that
 * uses them. Each operation call raises one counter; at the end the counters are sorted and the
 * player wins if its value stands first. Pausing freezes and mutes all three cars and takes
 * control from the player, and resuming undoes each of these.
 */
#include "game/race/lap_logic.h"

#include <algorithm>

#include "game/core/car.h"
#include "game/core/saved_state.h"
#include "game/race/LEVEL.h"
#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"

// The counter advances even without a label, so a race can count laps it does not display.
void count_lap(int& counter, ui::Label* label) {
  counter = game::sat_add(counter, 1);
  if (label) label->text = ui::format_decimal(counter);
}

// Sorts the caller's array in place, so the car order is lost afterwards. The player's value must
// be among the counters.
void decide_by_laps(int player, std::vector<int>& counters) {
  std::sort(counters.begin(), counters.end());
  // The search stops at the first equal value, which is how ties go to the player. With player 2
  // and counters 2, 3, 2 the sorted array is 2, 2, 3 and the match is at the front.
  auto at = std::find(counters.begin(), counters.end(), player);
  auto* level = LEVEL::instance.get();
  if (!level) return;
  if (at == counters.begin())
    level->Levelcomplete();
  else
    level->Levelfail();
}

// Looked up on each call rather than stored, so a change of the manager's player takes effect at
// once.
engine::SceneObject* lap_logic::player_car() const {
  return obj ? obj->player.get() : nullptr;
}

void lap_logic::Setplayer() {
  count_lap(Player, player_txt.get());
}
void lap_logic::setenemy1() {
  count_lap(Enemy1, enemy1_txt.get());
}
void lap_logic::setenemy2() {
  count_lap(Enemy2, enemy2_txt.get());
}

void lap_logic::results() {
  game::show_sounds(player_car(), false);
  game::show_sounds(Enemy_vehical1.get(), false);
  game::show_sounds(Enemy_vehical2.get(), false);
  // The work array holds exactly the three counters, whatever the scene gave it.
  position.assign({Player, Enemy1, Enemy2});
  decide_by_laps(Player, position);
}

// Freezes the player's car without muting it or taking its controls, unlike soundsoff.
void lap_logic::playerkinematic() {
  game::set_kinematic(player_car(), true);
}

void lap_logic::soundsoff() {
  game::set_kinematic(player_car(), true);
  game::set_kinematic(Enemy_vehical1.get(), true);
  game::set_kinematic(Enemy_vehical2.get(), true);
  game::show_sounds(player_car(), false);
  game::set_controllable(player_car(), false);
  game::show_sounds(Enemy_vehical1.get(), false);
  game::show_sounds(Enemy_vehical2.get(), false);
}

// Must mirror soundsoff step for step, or a car would stay frozen, mute or without controls after
// a pause.
void lap_logic::soundson() {
  game::set_kinematic(player_car(), false);
  game::set_kinematic(Enemy_vehical1.get(), false);
  game::set_kinematic(Enemy_vehical2.get(), false);
  game::show_sounds(player_car(), true);
  game::set_controllable(player_car(), true);
  game::show_sounds(Enemy_vehical1.get(), true);
  game::show_sounds(Enemy_vehical2.get(), true);
}

ENGINE_REFLECT(lap_logic) {
  t.field("Enemy1", &lap_logic::Enemy1)
      .field("Enemy2", &lap_logic::Enemy2)
      .field("Player", &lap_logic::Player)
      .field("position", &lap_logic::position)
      .field("obj", &lap_logic::obj)
      .field("Enemy_vehical1", &lap_logic::Enemy_vehical1)
      .field("Enemy_vehical2", &lap_logic::Enemy_vehical2)
      .field("player_txt", &lap_logic::player_txt)
      .field("enemy1_txt", &lap_logic::enemy1_txt)
      .field("enemy2_txt", &lap_logic::enemy2_txt)
      .op("Setplayer", &lap_logic::Setplayer)
      .op("setenemy1", &lap_logic::setenemy1)
      .op("setenemy2", &lap_logic::setenemy2)
      .op("getplayer", &lap_logic::getplayer)
      .op("getEnemy1", &lap_logic::getEnemy1)
      .op("getEnemy2", &lap_logic::getEnemy2)
      .op("results", &lap_logic::results)
      .op("playerkinematic", &lap_logic::playerkinematic)
      .op("soundsoff", &lap_logic::soundsoff)
      .op("soundson", &lap_logic::soundson);
}
