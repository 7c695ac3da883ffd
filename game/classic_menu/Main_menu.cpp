/*
 * Drives the classic menu from process-wide statics and stored integers: on_start restores the
 * screen from them, and button operations change a value and repaint what depends on it. The
 * static state is the hub. setatate and back__ change it, then show_panels, change_light,
 * Switchcam and show_back set the panels, lightmaps, cameras and the back/exit pair. The bulk
 * unlocks write car and level keys plus a flag that stops them from running twice.
 */
#include "game/classic_menu/Main_menu.h"

#include <algorithm>
#include <string>

#include "game/ads/AdsManagerNew.h"
#include "game/classic_menu/level_chap1.h"
#include "game/classic_menu/level_chap2.h"
#include "game/core/car.h"
#include "game/core/saved_state.h"
#include "game/online/FileLoader.h"
#include "game/online/GernalFuntions.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"

void Main_menu::on_start() {
  instance = this;
  recorded_crosspromo = crosspromo__;
  lightdata1[0] = render::LightmapData{l1_col};
  lightdata2[0] = render::LightmapData{l2_col};

  // The balance is settled first, because a first run may raise it and showcoin prints whatever is
  // stored.
  coins();
  showcoin();
  // The sliders must take the remembered volumes before sound() and music() run, since those two
  // read the sliders. In the other order the scene's own slider positions would replace the
  // volumes the player chose. On the first start the flag is still false, so the scene's positions
  // become the initial volumes.
  if (volumes_set) {
    if (soundslider) soundslider->set_value_without_notify(sound_value);
    if (musicslider) musicslider->set_value_without_notify(music_value);
  }
  sound();
  music();
  volumes_set = true;
  // coins() reaches setatate only for a saved name with state at 2 or more, so light and camera
  // are applied here to cover the other cases as well.
  change_light();
  Switchcam();
  if (usertxt) usertxt->text = getusername();
  // The races started from here steer as this menu was last told, also when the garage set
  // another way since; until it is told, the steering stays as it is.
  if (prefs::has_key("controles")) apply_controls();

  if (prefs::get_int("removeads", 0) >= 1 && r_ads_button) r_ads_button->interactable = false;
  if (prefs::get_int("unlockall", 0) >= 1 && unlock_all_button) unlock_all_button->interactable = false;
  if (prefs::get_int("unlockalllevels", 0) >= 1 && unlock_levels_btn) unlock_levels_btn->interactable = false;
  // Any positive value is rewritten as 2, the same value unlockallcar stores.
  if (prefs::get_int("unlockallcars", 0) >= 1) {
    prefs::set_int("unlockallcars", 2);
    if (unlock_car_btn) unlock_car_btn->interactable = false;
  }

  // A shop panel that is already open in the scene needs a way to close it, so back replaces exit.
  if (inapp_panel && inapp_panel->active_self()) show_back(true);

  // One permission makes one popup here; the loader started now may grant the next.
  if (!GernalFuntions::RequestUpdate) FileLoader::start_for(*this);
  if (GernalFuntions::PopupPermission) {
    crosspromo__.instantiate(world());
    GernalFuntions::PopupPermission = false;
  }

  if (auto* ads = AdsManagerNew::instance.get()) ads->ShowBanner();
}

// Until a name is saved, every start is a first run: the car keys start over and the balance
// is topped up to the grant (coins earned elsewhere are kept).
void Main_menu::coins() {
  // setusername stores 2 under this key, so 0 means no name was saved yet. With a name, a state of
  // 2 or more, such as the 3 that Mod_selection::setmod opens, gets its panel back, while 0 and 1
  // leave the panels as the scene has them.
  if (prefs::get_int("set", 0) > 0) {
    if (state >= 2) setatate(state);
    if (top_panel) top_panel->set_active(true);
    return;
  }
  if (iput_panel) iput_panel->set_active(true);
  // Taking the maximum tops up instead of adding: 40 becomes 100 and 250 stays 250, so repeated
  // starts without a name cannot pile up grants.
  prefs::set_int("coin", std::max(prefs::get_int("coin", 0), 100));
  // A car counts as owned when its key holds its own index, 1 to 5 for these keys. 100 matches
  // none of them, so each of these cars becomes unowned.
  prefs::set_int("car2", 100);
  prefs::set_int("car3", 100);
  prefs::set_int("car4", 100);
  prefs::set_int("car5", 100);
  prefs::set_int("car6", 100);
}

void Main_menu::showcoin() {
  if (coin_txt) coin_txt->text = std::to_string(prefs::get_int("coin", 0));
}

void Main_menu::sound() {
  // The slider, when there is one, overrides the static. Without it the remembered volume is still
  // applied to the source.
  if (soundslider) sound_value = soundslider->value;
  if (sound_) sound_->volume = sound_value;
}

void Main_menu::music() {
  if (musicslider) music_value = musicslider->value;
  if (music_) music_->volume = music_value;
}

void Main_menu::change_light() {
  auto& settings = render::lightmap_settings(world());
  // Only state 1 uses the first light set; every other state, 0 included, uses the second.
  if (state == 1) {
    settings.set_lightmaps(lightdata1, *this);
    engine::log("NVBHXVHXBVHSBVHSBVSHBVHSBVHVBHSBVHDSBSD");
  } else {
    settings.set_lightmaps(lightdata2, *this);
    engine::log("..................................");
  }
}

void Main_menu::Switchcam() {
  // The conditions are opposites, so the two cameras are never switched on together: cam2 serves
  // state 0 and cam1 the rest.
  if (cam1) cam1->set_active(state != 0);
  if (cam2) cam2->set_active(state == 0);
}

std::string Main_menu::getusername() {
  return prefs::get_string("username", "");
}

void Main_menu::show_back(bool shown) {
  if (back) back->set_active(shown);
  if (exit) exit->set_active(!shown);
}

void Main_menu::show_panels() {
  // The panel whose position equals state is shown and the others are hidden, so a state with no
  // matching position leaves them all off.
  for (std::size_t i = 0; i < pannels.size(); ++i)
    if (pannels[i]) pannels[i]->set_active(static_cast<long long>(i) == state);
  if (img) img->sprite = state != 0 ? new_ : old;
}

// state is assigned first because the four refresh calls read it and take no panel number of their
// own.
void Main_menu::setatate(int num) {
  state = num;
  show_back(state != 0);
  show_panels();
  change_light();
  Switchcam();
}

void Main_menu::carselection() {
  if (main_menu_car) main_menu_car->set_active(false);
  if (car_for_selection) car_for_selection->set_active(true);
}

// The flag, not the panel's visibility, decides whether this call opens or closes the shop. That
// is why back__ clears the flag too when it closes the panel; otherwise the next press here would
// try to close a shop that is already hidden.
void Main_menu::shop() {
  activeinapp = !activeinapp;
  if (inapp_panel) inapp_panel->set_active(activeinapp);
  show_back(activeinapp);
}

void Main_menu::setusername() {
  std::string name = user ? user->text : std::string();
  // An empty or absent input field still yields a name, so the stored one is never empty.
  if (name.empty()) name = "GUEST001";
  prefs::set_string("username", name);
  // This must be stored before the coins() call below. With the key at 2 that call takes the
  // saved-name path; at 0 it would reopen the name entry and reset the car keys.
  prefs::set_int("set", 2);
  if (iput_panel) iput_panel->set_active(false);
  if (usertxt) usertxt->text = getusername();
  setatate(0);
  if (top_panel) top_panel->set_active(true);
  coins();
}

void Main_menu::controles(int num) {
  // Stored before applying, because apply_controls reads the key and takes no argument.
  prefs::set_int("controles", num);
  apply_controls();
}

void Main_menu::apply_controls() {
  // Only 1 means tilt; any other number, or a missing key, gives buttons.
  const bool tilt = prefs::get_int("controles", 0) == 1;
  vehicle::set_steering_mode(tilt ? vehicle::SteeringMode::tilt : vehicle::SteeringMode::buttons);
}

void Main_menu::back__() {
  // An open shop takes the press for itself: it closes, and state stays where it was.
  if (inapp_panel && inapp_panel->active_self()) {
    inapp_panel->set_active(false);
    activeinapp = false;
    return;
  }
  // Below the main panel there is nothing: the step stops at 0 (and never wraps).
  state = state > 0 ? state - 1 : 0;
  // Stepping from 2 to 1 returns to car selection, so the menu car is hidden and silenced and the
  // selection car shown. Stepping from 1 to 0 swaps the two back in the branch further down.
  if (state == 1) {
    if (main_menu_car) {
      main_menu_car->set_active(false);
      game::show_sounds(main_menu_car.get(), false);
    }
    if (car_for_selection) car_for_selection->set_active(true);
  }
  if (state > 0) {
    show_back(true);
  } else {
    state = 0;
    if (main_menu_car) main_menu_car->set_active(true);
    if (car_for_selection) car_for_selection->set_active(false);
    show_back(false);
  }
  // These run last because they depend on the final state.
  show_panels();
  change_light();
  Switchcam();
}

// Each key gets the index of its own car, which is the value the coin shop and the showroom accept
// as owned. car1 needs no write: when missing it reads as 0, already the index of its car.
void Main_menu::unlock_cars() {
  prefs::set_int("car2", 1);
  prefs::set_int("car3", 2);
  prefs::set_int("car4", 3);
  prefs::set_int("car5", 4);
  prefs::set_int("car6", 5);
}

void Main_menu::unlock_chapter_levels() {
  // The value is the highest open index, so 4 opens indices 0 to 4. Both keys are written before
  // the panels repaint, as unlocklevels reads the store again; a panel that is not linked here
  // picks the value up when it starts.
  prefs::set_int("l1", 4);
  prefs::set_int("l2", 4);
  if (ob1) ob1->unlocklevels();
  if (ob2) ob2->unlocklevels();
}

void Main_menu::removeads() {
  // Any non-zero flag ends the call, so the effect is applied once. The 2 stored below also passes
  // the test in on_start, which keeps the button disabled in later scenes.
  if (prefs::get_int("removeads", 0) != 0) return;
  prefs::set_int("removeads", 2);
  if (r_ads_button) r_ads_button->interactable = false;
}

void Main_menu::unlockall() {
  if (prefs::get_int("unlockall", 0) != 0) return;
  unlock_cars();
  unlock_chapter_levels();
  // The flag goes in after the unlocks, so a run cut short before this point can be repeated in
  // full.
  prefs::set_int("unlockall", 2);
  if (unlock_all_button) unlock_all_button->interactable = false;
}

void Main_menu::unlocklevels() {
  if (prefs::get_int("unlockalllevels", 0) != 0) return;
  unlock_chapter_levels();
  prefs::set_int("unlockalllevels", 2);
  if (unlock_levels_btn) unlock_levels_btn->interactable = false;
}

void Main_menu::unlockallcar() {
  if (prefs::get_int("unlockallcars", 0) != 0) return;
  unlock_cars();
  prefs::set_int("unlockallcars", 2);
  if (unlock_car_btn) unlock_car_btn->interactable = false;
}

void Main_menu::setcoin(int value) {
  // A plain sum near the int limit would be undefined behaviour, hence the helper. A negative
  // value lowers the balance.
  prefs::set_int("coin", game::sat_add(prefs::get_int("coin", 0), value));
  showcoin();
}

void Main_menu::exit_() {
  world().request_quit();
}

// The coins are the button's promise: paid whether or not an advert could be shown.
void Main_menu::Showrewardedvideo() {
  if (auto* ads = AdsManagerNew::instance.get()) ads->Rewarded2xDriftPoint();
  prefs::set_int("coin", game::sat_add(prefs::get_int("coin", 0), 2000));
  showcoin();
}

ENGINE_REFLECT(Main_menu) {
  t.field("iput_panel", &Main_menu::iput_panel)
      .field("main_menu_car", &Main_menu::main_menu_car)
      .field("car_for_selection", &Main_menu::car_for_selection)
      .field("back", &Main_menu::back)
      .field("exit", &Main_menu::exit)
      .field("main_menu_pannel", &Main_menu::main_menu_pannel)
      .field("top_panel", &Main_menu::top_panel)
      .field("user", &Main_menu::user)
      .field("coin_txt", &Main_menu::coin_txt)
      .field("info_text", &Main_menu::info_text)
      .field("usertxt", &Main_menu::usertxt)
      .field("pannels", &Main_menu::pannels)
      .static_field("state", &Main_menu::state)
      .static_field("sound_value", &Main_menu::sound_value)
      .static_field("music_value", &Main_menu::music_value)
      .field("musicslider", &Main_menu::musicslider)
      .field("soundslider", &Main_menu::soundslider)
      .field("sound_", &Main_menu::sound_)
      .field("music_", &Main_menu::music_)
      .field("lightdata1", &Main_menu::lightdata1)
      .field("lightdata2", &Main_menu::lightdata2)
      .field("l1_col", &Main_menu::l1_col)
      .field("l2_col", &Main_menu::l2_col)
      .field("cam1", &Main_menu::cam1)
      .field("cam2", &Main_menu::cam2)
      .field("r_ads_button", &Main_menu::r_ads_button)
      .field("unlock_all_button", &Main_menu::unlock_all_button)
      .field("unlock_levels_btn", &Main_menu::unlock_levels_btn)
      .field("unlock_car_btn", &Main_menu::unlock_car_btn)
      .field("ob1", &Main_menu::ob1)
      .field("ob2", &Main_menu::ob2)
      .field("inapp_panel", &Main_menu::inapp_panel)
      .field("activeinapp", &Main_menu::activeinapp)
      .field("img", &Main_menu::img)
      .field("old", &Main_menu::old)
      .field("new_", &Main_menu::new_)
      .field("crosspromo__", &Main_menu::crosspromo__)
      .static_field("instance", &Main_menu::instance)
      .static_op("Instance", &Main_menu::Instance)
      .op("coins", &Main_menu::coins)
      .op("showcoin", &Main_menu::showcoin)
      .op("sound", &Main_menu::sound)
      .op("music", &Main_menu::music)
      .op("change_light", &Main_menu::change_light)
      .op("Switchcam", &Main_menu::Switchcam)
      .op("getusername", &Main_menu::getusername)
      .op("setatate", &Main_menu::setatate)
      .op("carselection", &Main_menu::carselection)
      .op("shop", &Main_menu::shop)
      .op("setusername", &Main_menu::setusername)
      .op("controles", &Main_menu::controles)
      .op("back__", &Main_menu::back__)
      .op("removeads", &Main_menu::removeads)
      .op("unlockall", &Main_menu::unlockall)
      .op("unlocklevels", &Main_menu::unlocklevels)
      .op("unlockallcar", &Main_menu::unlockallcar)
      .op("setcoin", &Main_menu::setcoin)
      .op("exit_", &Main_menu::exit_)
      .op("Showrewardedvideo", &Main_menu::Showrewardedvideo)
      .op("noads", &Main_menu::noads)
      .op("play", &Main_menu::play)
      .op("share", &Main_menu::share)
      .op("show_interstitial_ads", &Main_menu::show_interstitial_ads);
}
