/*
 * Drives the result, pause and loading panels of a race. Success and fail only schedule their
 * work, which finalsucces and finalfail do a second later; the continue methods and loading_
 * likewise show the loading panel first and start the scene load after a second. Coins and unlock
 * counters are kept in the prefs store and raised there through game::sat_add.
 */
#include "game/race/UIManager.h"

#include "game/ads/AdsManagerNew.h"
#include "game/core/saved_state.h"
#include "game/race/GameManager.h"
#include "game/race/LEVEL.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

void UIManager::on_start() {
  // The first manager to start keeps the shared reference; one that starts while it is set leaves
  // it alone.
  if (!instance) instance = this;
}

void UIManager::Success() {
  // The method is named by a string, so a rename of finalsucces has to change this line and its op
  // in the reflection list as well.
  invoke("finalsucces", 1);
}

void UIManager::fail() {
  invoke("finalfail", 1);
}

void UIManager::finalsucces() {
  prefs::set_int("coin", game::sat_add(prefs::get_int("coin", 0), 500));
  if (comp_pannel) comp_pannel->set_active(true);
}

void UIManager::finalfail() {
  // The sound and the panel below do not depend on the game manager, so the failure still shows
  // without one.
  if (auto* gm = GameManager::instance.get()) {
    gm->Soundsoff();
    gm->acclerate(false);
  }
  if (loos) loos->Play();
  if (fail_pannel) fail_pannel->set_active(true);
}

// Shared end of the three continue methods, which differ just in the counter they raise by one.
// The prefs are written before the delayed load, so the next scene can already read them.
void UIManager::continue_with(const char* unlock_key) {
  prefs::set_int(unlock_key, game::sat_add(prefs::get_int(unlock_key, 0), 1));
  prefs::set_string("CompletePer", "true");
  if (loading) loading->set_active(true);
  invoke("load", 1);
}

void UIManager::continuelondon() {
  continue_with("showlondonlevel");
}
void UIManager::continueshangai() {
  continue_with("showshangaileevel");
}
void UIManager::continueCapetown() {
  continue_with("showcapetownlevels");
}

void UIManager::load() {
  world().load_scene_async(scene_name);
}

void UIManager::onpuseclick() {
  if (pause) pause->set_active(true);
  if (auto* level = LEVEL::instance.get()) level->levelpause();
  // The scale stays at 0 until resume or loading_ sets it back to 1.
  world().set_time_scale(0);
}

void UIManager::resume() {
  world().set_time_scale(1);
  if (pause) pause->set_active(false);
  if (auto* level = LEVEL::instance.get()) level->levelpauseend();
}

void UIManager::loading_(const std::string& name) {
  // Undoes the pause, since a scene can be chosen from there without resume being called first.
  world().set_time_scale(1);
  // loadinvoker reads this field when it runs, so a second call before then also changes what the
  // first one loads.
  currentname = name;
  if (loading) loading->set_active(true);
  invoke("loadinvoker", 1);
}

void UIManager::loadinvoker() {
  world().load_scene_async(currentname);
}

// The reward is paid whatever the advert does: an advert that cannot be shown must not cost
// the player the reward.
void UIManager::reward2x() {
  if (auto* ads = AdsManagerNew::instance.get()) ads->Rewarded2xDriftPoint();
  prefs::set_int("coin", game::sat_add(prefs::get_int("coin", 0), 1000));
}

// Turns a failed level into a completed one: the fail panel goes first, then the level is told it
// is complete, without waiting here for a result from the advert.
void UIManager::skip() {
  if (auto* ads = AdsManagerNew::instance.get()) ads->Rewarded2xDriftPoint();
  if (fail_pannel) fail_pannel->set_active(false);
  if (auto* level = LEVEL::instance.get()) level->Levelcomplete();
}

ENGINE_REFLECT(UIManager) {
  t.static_field("instance", &UIManager::instance)
      .field("loading", &UIManager::loading)
      .field("comp_pannel", &UIManager::comp_pannel)
      .field("fail_pannel", &UIManager::fail_pannel)
      .field("pause", &UIManager::pause)
      .field("loos", &UIManager::loos)
      .field("scene_name", &UIManager::scene_name)
      .field("currentname", &UIManager::currentname)
      .static_op("Instance", &UIManager::Instance)
      .op("Success", &UIManager::Success)
      .op("fail", &UIManager::fail)
      .op("continuelondon", &UIManager::continuelondon)
      .op("continueshangai", &UIManager::continueshangai)
      .op("continueCapetown", &UIManager::continueCapetown)
      .op("onpuseclick", &UIManager::onpuseclick)
      .op("resume", &UIManager::resume)
      .op("loading_", &UIManager::loading_)
      .op("reward2x", &UIManager::reward2x)
      .op("skip", &UIManager::skip)
      .op("finalsucces", &UIManager::finalsucces)
      .op("finalfail", &UIManager::finalfail)
      .op("load", &UIManager::load)
      .op("loadinvoker", &UIManager::loadinvoker);
}
