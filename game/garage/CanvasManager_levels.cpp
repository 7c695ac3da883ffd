// Environments and level lists: choosing an environment, the level locks, choosing a level
// and loading its race scene.
#include "game/ads/AdsManagerNew.h"
#include "game/core/saved_state.h"
#include "game/garage/CanvasManager.h"
#include "game/online/LoadAssetBundle.h"
#include "game/online/LoadAssetBundleDesert.h"
#include "platform/anim/tween.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

using garage::play;
using garage::show;

void CanvasManager::SelectChapter(int i) {
  prefs::set_int("Chapt", i);
  if (ChapterPanel) {
    engine::Ref<CanvasManager> self(this);
    anim::scale_z(*ChapterPanel, 0, 0.3f, [self] {
      if (auto* cm = self.get()) cm->OnCompleteZoom();
    });
  }
  int k = game::stored_index("Chapt", i, LevelSelectionpanel.size());
  if (k >= 0) show(LevelSelectionpanel[k], true);
}

void CanvasManager::OnCompleteZoom() {
  show(ChapterPanel, false);
}

namespace {

// Button b of an environment's list is open while b is at most the environment's counter,
// read again for each button as the counter is a stored value.
void refresh_locks(const char* key, const CanvasManager::Objects& locks,
                   const CanvasManager::Buttons& buttons) {
  for (int b = 0; b <= 4; ++b) {
    bool locked = b > prefs::get_int(key, 0);
    auto i = static_cast<std::size_t>(b);
    if (i < locks.size()) show(locks[i], locked);
    if (i < buttons.size() && buttons[i]) buttons[i]->SetInteractable(!locked);
  }
}

}  // namespace

void CanvasManager::unlock_london_levels() {
  refresh_locks("showlondonlevel", londonLevelLocks, londonLevelButtons);
}
void CanvasManager::unlock_shangailevels() {
  refresh_locks("showshangaileevel", Shangailevellock, shangailevelbtn);
}
void CanvasManager::unlockcapetownlevels() {
  refresh_locks("showcapetownlevels", capetownlevellock, capetownlevelbutton);
}

void CanvasManager::SelectLondonLevel(int i) {
  prefs::set_int("londonlevel", i);
}
void CanvasManager::SelectShangaiLevel(int i) {
  prefs::set_int("shangailevel", i);
  if (auto* ads = AdsManagerNew::instance.get()) ads->ShowIntersialOrvex();
}
void CanvasManager::SelectCapetownLevel(int i) {
  prefs::set_int("Capetownlevel", i);
  if (auto* ads = AdsManagerNew::instance.get()) ads->ShowIntersialOrvex();
}

engine::Routine CanvasManager::waitload() {
  show(Mineloading, true);
  co_await engine::seconds(2);
  show(Mineloading, false);
}

void CanvasManager::load_environment(int build_index) {
  start_routine(waitload());
  world().load_scene(build_index);
}

void CanvasManager::SetEnvironmentLondon() {
  load_environment(2);
}
void CanvasManager::SetEnvironmentShangai() {
  load_environment(3);
}
void CanvasManager::SetEnvironmentCapetown() {
  load_environment(4);
}

void CanvasManager::LevelSelect() {
  prefs::set_int("Levels", prefs::get_int("LevelLock", 0));
  play("LevelStart");
  // The download screens belong to the environment downloaders, which survive scene changes.
  if (prefs::get_int("Envv", 0) != 1) {
    if (auto* d = LoadAssetBundle::instance.get()) d->Loading();
    return;
  }
  if (prefs::get_int("EnvvDesert", 0) != 1) {
    if (auto* d = LoadAssetBundleDesert::instance.get()) d->Loading();
    return;
  }
  int level = prefs::get_int("Levels", 0);
  if (Loading) Loading->LoadScene(level <= 4 ? "SampleScene" : "DesertEnv");
}
