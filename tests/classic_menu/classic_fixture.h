#pragma once
// The classic menu scene loaded in a hand-stepped world, with the menu's process-wide values
// back at their defaults around every test. The cross-promotion loader the menu starts finds
// no server (a closed local port) and a data folder of its own.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "game/ads/AdsManagerNew.h"
#include "game/classic_menu/Main_menu.h"
#include "game/classic_menu/Mod_selection.h"
#include "game/classic_menu/car_purchase_by_coin.h"
#include "game/classic_menu/car_selection.h"
#include "game/classic_menu/level_chap1.h"
#include "game/classic_menu/level_chap2.h"
#include "game/online/GernalFuntions.h"
#include "platform/net/settings.h"
#include "platform/render/light_sets.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_dir.h"

namespace classic_test {

inline void reset_process_values() {
  Main_menu::state = 0;
  Main_menu::sound_value = 0;
  Main_menu::music_value = 0;
  Main_menu::volumes_set = false;
  Main_menu::instance.reset();
  Mod_selection::mod = 0;
  Mod_selection::instance.reset();
  car_selection::selectedcar = 0;
  level_chap1::ch1_level = 0;
  level_chap2::ch2_level = 0;
  AdsManagerNew::instance.reset();
  vehicle::set_steering_mode(vehicle::SteeringMode::tilt);
  GernalFuntions::ListReadyForPromote.clear();
  GernalFuntions::RedirectImageUrl.clear();
  GernalFuntions::RedirectFilePath.clear();
  GernalFuntions::PackageName.clear();
  GernalFuntions::ReadyForRedirection.reset();
  GernalFuntions::RequestUpdate = false;
  GernalFuntions::PopupPermission = false;
}

inline net::Settings unreachable_services() {
  net::Settings s;
  const std::string nowhere = "http://127.0.0.1:9";
  s.time_service = s.registration_service = s.promo_server = s.store_details = nowhere;
  s.bundle_server = nowhere + "/bundles";
  s.package_name = "com.test.classic";
  return s;
}

class ClassicMenu : public testing_support::WorldTest {
 protected:
  static constexpr int kClassicMenu = 5;

  ClassicMenu() : data_(folder_.path()) {}
  ~ClassicMenu() override { world_.reset(); }
  void SetUp() override {
    reset_process_values();
    net::set_settings(unreachable_services());
    world().device().persistent_data_path = data_.string();
    scenes::add_build_list(world().scenes());
  }
  void TearDown() override { reset_process_values(); }

  // Loads the menu as the game would and runs its first frame (every start step).
  void open_menu() {
    ASSERT_TRUE(world().change_scene_now(kClassicMenu));
    frames(1);
    ASSERT_NE(world().find_component<Main_menu>(), nullptr);
  }
  // A player who entered a name before: the menu opens without the first run.
  void open_menu_named(const std::string& name = "Ace") {
    prefs::set_string("username", name);
    prefs::set_int("set", 2);
    open_menu();
  }

  Main_menu& menu() { return *world().find_component<Main_menu>(); }
  engine::SceneObject& panel(int i) { return *menu().pannels.at(i); }
  car_selection& selection() { return *panel(1).get_component<car_selection>(); }
  car_purchase_by_coin& shop() { return *menu().inapp_panel->get_component<car_purchase_by_coin>(); }
  level_chap1& chapter1() { return *menu().ob1; }
  level_chap2& chapter2() { return *menu().ob2; }
  int coin() { return prefs::get_int("coin", 0); }
  int shown_panel() {
    int shown = -1;
    for (std::size_t i = 0; i < menu().pannels.size(); ++i)
      if (menu().pannels[i]->active_self()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;  // -2 when more than one is shown
  }
  const std::vector<render::LightmapData>& active_lightmaps() {
    return render::lightmap_settings(world()).lightmaps();
  }

  testing_support::TempDir folder_;
  std::filesystem::path data_;
};

}  // namespace classic_test
