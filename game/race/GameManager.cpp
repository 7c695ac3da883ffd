/*
 * Prepares the race scene in two steps. On creation the stored car index picks the player's car,
 * its place label and the chase camera's target; on start the environment, the sound volumes and
 * the stored level follow. The `player` chosen in the first step is the car that later calls move,
 * hand out and keep under the map camera. Car and level choices are read from the preferences, and
 * a negative index skips whatever it would have selected.
 */
#include "game/race/GameManager.h"

#include "game/ads/AdsManagerNew.h"
#include "game/classic_menu/Main_menu.h"
#include "game/classic_menu/Mod_selection.h"
#include "game/core/saved_state.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void GameManager::on_created() {
  int i = game::stored_index("selectedcar", prefs::get_int("selectedcar", 0), Cars.size());
  if (i < 0) return;
  player = Cars[i];
  if (player) player->set_active(true);
  // The index is checked again because the label list can differ in length from Cars; a negative
  // result leaves player_txt as it was.
  int t = game::stored_index("selectedcar", i, player_position_text.size());
  if (t >= 0) player_txt = player_position_text[t];
  if (rcccam && player) {
    auto* controller = vehicle::controller_of(*player);
    rcccam->SetTarget(controller);
    if (controller) controller->player = true;
  }
}

void GameManager::on_start() {
  if (env) env->set_active(true);
  Sound();
  // The first manager to start is published; another one starting while it is still set does not
  // replace it.
  if (!instance) instance = this;
  // Mod 0 reads "c1" and any other value "c2", the same keys that Unlocknextlevel moves on.
  const char* key = Mod_selection::mod != 0 ? "c2" : "c1";
  int k = game::stored_index(key, prefs::get_int(key, 0), levels.size());
  if (k >= 0 && levels[k]) levels[k]->set_active(true);
  place_map_camera();
  if (auto* ads = AdsManagerNew::instance.get()) ads->Hide();
}

void GameManager::on_late_frame() {
  place_map_camera();
}

void GameManager::place_map_camera() {
  // Only the position is set, so the map does not turn with the car. With the default offset a car
  // at (10, 0, 5) puts the camera at (10, 60, 5).
  if (map_cam && player) map_cam->set_position(player->position() + offset);
}

void GameManager::setplayerposition(engine::SceneObject* pos) {
  if (!pos || !player) return;
  player->set_position(pos->position());
  player->set_rotation(pos->rotation());
}

void GameManager::Sound() {
  // The volume is copied, not linked, so this has to run again after Main_menu::sound_value
  // changes.
  for (auto* s : {button_click_sound.get(), succ.get(), fail.get()})
    if (s) s->volume = Main_menu::sound_value;
}

void GameManager::Soundsoff() {
  // Only the click sound is muted; succ and fail keep their volume, and a later call to Sound()
  // brings the click back.
  if (button_click_sound) button_click_sound->volume = 0;
}

// The selected level moves on (never past the last level); the unlocked level follows it
// when the selection overtakes it.
void GameManager::Unlocknextlevel() {
  const bool chapter1 = Mod_selection::mod == 0;
  const char* selected_key = chapter1 ? "c1" : "c2";
  const char* unlocked_key = chapter1 ? "l1" : "l2";
  int selected = game::sat_add(prefs::get_int(selected_key, 0), 1);
  // Index 4 is the last level: a stored 4 becomes 5 and is brought back to 4.
  if (selected >= 4) selected = 4;
  prefs::set_int(selected_key, selected);
  int unlocked = prefs::get_int(unlocked_key, 0);
  // The unlocked level rises by one step, not up to the selection: selected 3 with unlocked 2
  // gives 3, but with unlocked 1 gives 2. Replaying an early level leaves it alone.
  if (selected > unlocked) prefs::set_int(unlocked_key, game::sat_add(unlocked, 1));
}

engine::SceneObject* GameManager::Getplayer() {
  return player.get();
}

void GameManager::off_palyer_canvas() {
  int i = game::stored_index("selectedcar", prefs::get_int("selectedcar", 0), playerscanvas.size());
  if (i >= 0 && playerscanvas[i]) playerscanvas[i]->set_active(false);
}

void GameManager::acclerate(bool value) {
  if (acclelerate) acclelerate->pressed = value;
}

ENGINE_REFLECT(GameManager) {
  t.field("Cars", &GameManager::Cars)
      .field("playerscanvas", &GameManager::playerscanvas)
      .static_field("instance", &GameManager::instance)
      .field("button_click_sound", &GameManager::button_click_sound)
      .field("succ", &GameManager::succ)
      .field("fail", &GameManager::fail)
      .field("player", &GameManager::player)
      .field("player_txt", &GameManager::player_txt)
      .field("player_position_text", &GameManager::player_position_text)
      .field("levels", &GameManager::levels)
      .field("env", &GameManager::env)
      .field("acclelerate", &GameManager::acclelerate)
      .field("map_cam", &GameManager::map_cam)
      .field("offset", &GameManager::offset)
      .field("rcccam", &GameManager::rcccam)
      .static_op("_instance", &GameManager::_instance)
      .op("setplayerposition", &GameManager::setplayerposition)
      .op("Sound", &GameManager::Sound)
      .op("Soundsoff", &GameManager::Soundsoff)
      .op("Unlocknextlevel", &GameManager::Unlocknextlevel)
      .op("Getplayer", &GameManager::Getplayer)
      .op("off_palyer_canvas", &GameManager::off_palyer_canvas)
      .op("acclerate", &GameManager::acclerate);
}
