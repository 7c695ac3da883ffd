/*
 * Looks up clips by short name and plays them as one-shots on a single source. The lookup map is
 * filled from the clip fields when the component starts, so those fields must be set before then
 * and PlaySound finds nothing earlier. The background music takes a separate path, through a
 * delayed routine.
 */
#include "game/garage/SoundManager.h"

#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

void SoundManager::on_start() {
  start_routine(soundwait());
  world().keep_across_scenes(object());
  // The reference is filled only while it is empty, so a later manager does not take the place of
  // the one the menus already use.
  if (!instance) instance = this;
  // The table points at the fields instead of copying their text. "Play" is the one key that
  // differs from its field's name, PlayBtn.
  const std::pair<const char*, const std::string*> names[] = {
      {"Play", &PlayBtn},
      {"CarSelect", &CarSelect},
      {"CarPaint", &CarPaint},
      {"EngineUpgrade", &EngineUpgrade},
      {"LevelUnlock", &LevelUnlock},
      {"LevelStart", &LevelStart},
      {"CoinsCount", &CoinsCount},
      {"Claim", &Claim},
      {"StoreSound", &StoreSound},
      {"Setting", &Setting},
      {"Back", &Back},
      {"ButtonClick", &ButtonClick},
      {"BuyCar", &BuyCar},
  };
  // The map gets its own copy of each clip string, so a field changed after this point has no
  // effect on what is played.
  for (const auto& [name, clip] : names) soundDictionary.emplace(name, *clip);
}

engine::Routine SoundManager::soundwait() {
  co_await engine::seconds(2);
  if (Fullbackground) Fullbackground->Play();
}

void SoundManager::PlaySound(const std::string& SoundName) {
  auto it = soundDictionary.find(SoundName);
  // Every caller passes a registered name; a scene binding with a typo must not stop the menu.
  if (it == soundDictionary.end()) {
    engine::log_warning("no sound named \"" + SoundName + "\"", "SoundManager");
    return;
  }
  if (_audioSource) _audioSource->PlayOneShot(it->second);
}

ENGINE_REFLECT(SoundManager) {
  t.static_field("instance", &SoundManager::instance)
      .field("PlayBtn", &SoundManager::PlayBtn)
      .field("CarSelect", &SoundManager::CarSelect)
      .field("CarPaint", &SoundManager::CarPaint)
      .field("EngineUpgrade", &SoundManager::EngineUpgrade)
      .field("LevelUnlock", &SoundManager::LevelUnlock)
      .field("LevelStart", &SoundManager::LevelStart)
      .field("CoinsCount", &SoundManager::CoinsCount)
      .field("Claim", &SoundManager::Claim)
      .field("StoreSound", &SoundManager::StoreSound)
      .field("Setting", &SoundManager::Setting)
      .field("Back", &SoundManager::Back)
      .field("ButtonClick", &SoundManager::ButtonClick)
      .field("BuyCar", &SoundManager::BuyCar)
      .field("_audioSource", &SoundManager::_audioSource)
      .property("soundDictionary",
                [](SoundManager& s) {
                  std::vector<std::string> keys;
                  // Entries read "name=clip" and come in key order, because the map is sorted. The
                  // list is built anew for each reading, so changing it does not change the map.
                  for (const auto& [k, v] : s.soundDictionary) keys.push_back(k + "=" + v);
                  return keys;
                })
      .field("Fullbackground", &SoundManager::Fullbackground)
      .op("PlaySound", &SoundManager::PlaySound);
}
