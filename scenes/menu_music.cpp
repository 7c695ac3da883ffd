/*
 * Steers one shared music source, reached through the SoundManager instance: callers change its
 * theme, volume or mute flag, and the calls do nothing while there is no manager or no source.
 */
#include "scenes/menu_music.h"

#include "game/classic_menu/Main_menu.h"
#include "game/garage/SoundManager.h"

namespace scenes {

namespace {

audio::SoundSource* garage_music() {
  SoundManager* player = SoundManager::instance.get();
  return player ? player->Fullbackground.get() : nullptr;
}

}  // namespace

void hear_garage_music() {
  if (auto* music = garage_music()) {
    music->theme.clear();
    music->mute = false;
  }
}

void hear_race_music(const std::string& scene, bool classic_chapter) {
  auto* music = garage_music();
  if (!music) return;
  // The chapters' countryside and hills share one theme.
  music->theme = classic_chapter ? "cape town" : scene;
  // Needed after the classic menu, whose quiet_garage_music leaves the source muted.
  music->mute = false;
  if (classic_chapter) music->volume = Main_menu::music_value;
}

void quiet_garage_music() {
  if (auto* music = garage_music()) music->mute = true;
}

}  // namespace scenes
