#pragma once
// A world whose sandbox ad networks answer at once (on the next frame), with the online
// settings pointed nowhere, a scratch data folder and the shared cross-promotion flags
// cleared. Scenes 0 "Start", 1 "Menu" and 2 "Race" each hold an ad manager.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/ads/AdsManagerNew.h"
#include "game/online/GernalFuntions.h"
#include "platform/ads/sandbox.h"
#include "platform/ads/secondary.h"
#include "platform/net/settings.h"
#include "scenes/ads_pieces.h"
#include "tests/support/fixture.h"

namespace ads_testing {

class AdsTest : public testing_support::WorldTest {
 protected:
  AdsTest() {
    net::Settings s = net::default_settings();
    s.promo_server = s.time_service = s.registration_service = s.bundle_server = "http://127.0.0.1:9";
    net::set_settings(s);
    std::string tmpl = (std::filesystem::temp_directory_path() / "cityracer-ads-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) data_ = made;
    GernalFuntions::RequestUpdate = false;
    GernalFuntions::PopupPermission = false;
    AdsManagerNew::instance.reset();
    prepare(world());
  }
  ~AdsTest() override {
    world_.reset();
    AdsManagerNew::instance.reset();
    GernalFuntions::PopupPermission = false;
    std::error_code ec;
    if (!data_.empty()) std::filesystem::remove_all(data_, ec);
  }

  void prepare(engine::World& w) {
    w.device().persistent_data_path = data_;
    for (auto n : {ads::Network::primary, ads::Network::secondary}) sandbox().settings(n).load_latency = 0;
    w.scenes().add(0, "Start", [](engine::World& x) { scenes::place_ad_manager(x); });
    w.scenes().add(1, "Menu", [](engine::World& x) { scenes::place_ad_manager(x); });
    w.scenes().add(2, "Race", [](engine::World& x) { scenes::place_ad_manager(x); });
  }

  // Enters a scene and runs the frames its ad manager needs to set up and hear every answer.
  AdsManagerNew& enter(int index) {
    world().change_scene_now(index);
    frames(3);
    return manager();
  }
  AdsManagerNew& manager() { return *world().find_component<AdsManagerNew>(); }
  ads::Sandbox& sandbox() { return ads::sandbox(world()); }
  ads::SecondaryNetwork& secondary() { return ads::secondary(world()); }
  const ads::Showing* showing() { return sandbox().showing(); }
  // The shown advert runs to its end; its events arrive with the next frame.
  void watch() {
    ASSERT_TRUE(sandbox().watch_to_end().was_showing);
    frames(2);
  }
  void close() {
    ASSERT_TRUE(sandbox().close().was_showing);
    frames(2);
  }
  int coin() { return prefs::get_int("coin", 0); }

  std::string data_;
};

}  // namespace ads_testing
