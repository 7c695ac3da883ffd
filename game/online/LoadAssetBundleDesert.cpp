/*
 * Does for the Desert bundle what LoadAssetBundle does for Winter, through the same shared helpers
 * but with its own file and store keys, so the two downloads are recorded independently. At start
 * it compares the stored file with the "NewEnvironmentDesert" key and downloads if either is
 * missing; the success callback writes that key. Placing the scenery later reads the stored file.
 * It takes no part in registering the installation.
 */
#include "game/online/LoadAssetBundleDesert.h"

#include <filesystem>

#include "game/online/bundle_support.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

void LoadAssetBundleDesert::on_start() {
  instance = this;
  // Keeps the object through scene changes, so a running download goes on and `instance` remains
  // usable in the race scene.
  world().keep_across_scenes(object());
  online::remove_unfinished_downloads(stored_file(), "LoadAssetBundleDesert");
  std::error_code ec;
  // A file alone is not enough: without the key, the bundle is fetched again and "EnvvDesert"
  // stays 0 until that succeeds.
  if (!std::filesystem::exists(stored_file(), ec)) {
    start_routine(LoadAsset(EnvironmentPath));
  } else if (!prefs::has_key("NewEnvironmentDesert")) {
    start_routine(LoadAsset(EnvironmentPath));
    prefs::set_int("EnvvDesert", 0);
  }
}

void LoadAssetBundleDesert::on_frame() {
  engine::log(world().device().persistent_data_path);
  engine::log(std::to_string(prefs::get_int("EnvvDesert")));
}

std::string LoadAssetBundleDesert::stored_file() const {
  return world().device().persistent_data_path + "/DesertEnvironment";
}

// Both keys are written only by this callback, so an attempt that fails leaves the start-up check
// to ask for the download again.
engine::Routine LoadAssetBundleDesert::LoadAsset(std::string path) {
  return online::download_environment(*this, "Desert", std::move(path), failures_, [] {
    prefs::set_int("EnvvDesert", 1);
    prefs::set_int("NewEnvironmentDesert", 1);
  });
}

void LoadAssetBundleDesert::Loading() {
  if (Canvas) Canvas->set_active(true);
}

void LoadAssetBundleDesert::LoadLevel() {
  world().load_scene("DesertEnv");
}

void LoadAssetBundleDesert::ShowEnv() {
  place_scenery();
}

// The names differ from Winter's in form: the last argument here is "Desert Environment", with a
// space, and has to be kept exactly.
engine::SceneObject* LoadAssetBundleDesert::place_scenery() {
  return online::show_environment(world(), MyLoadedAssetBundle, stored_file(), "Desert",
                                  "Desert Environment");
}

ENGINE_REFLECT(LoadAssetBundleDesert) {
  using L = LoadAssetBundleDesert;
  t.static_field("instance", &L::instance)
      .property("MyLoadedAssetBundle", [](L& l) { return static_cast<bool>(l.MyLoadedAssetBundle); })
      .field("EnvironmentPath", &L::EnvironmentPath)
      .field("text", &L::text)
      .field("Bar", &L::Bar)
      .field("BarText", &L::BarText)
      .field("DownloadedValue", &L::DownloadedValue)
      .field("TotalValue", &L::TotalValue)
      .field("PercentValue", &L::PercentValue)
      .field("Canvas", &L::Canvas)
      .field("Button", &L::Button)
      .property("failed_attempts", [](L& l) { return l.failed_attempts(); })
      .op("Loading", &L::Loading)
      .op("LoadLevel", &L::LoadLevel)
      .op("ShowEnv", &L::ShowEnv);
}
