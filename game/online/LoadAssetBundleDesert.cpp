#include "game/online/LoadAssetBundleDesert.h"

#include <filesystem>

#include "game/online/bundle_support.h"
#include "platform/bundles/instantiate.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

void LoadAssetBundleDesert::on_start() {
  instance = this;
  world().keep_across_scenes(object());
  std::error_code ec;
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

engine::Routine LoadAssetBundleDesert::LoadAsset(std::string path) {
  for (;;) {
    auto request = net::http(world()).get(path, online::bundle_download_options(stored_file()));
    while (request->progress() < 1) {
      DownloadedValue = static_cast<float>(request->bytes_received()) * 0.000001f;
      PercentValue = DownloadedValue / TotalValue;
      online::show_progress(Bar.get(), BarText.get(), PercentValue);
      co_await engine::seconds(0.1);
    }
    auto finished = [&request] { return request->done(); };
    co_await engine::until(finished);
    if (request->succeeded()) {
      failures_ = 0;
      prefs::set_int("EnvvDesert", 1);
      prefs::set_int("NewEnvironmentDesert", 1);
      if (Canvas && Canvas->active_in_hierarchy() && Button) Button->set_active(true);
      co_return;
    }
    ++failures_;
    double left = online::retry_delay(failures_);
    while (left > 0) {
      online::show_retrying(Bar.get(), BarText.get(), left);
      double step = left < 1 ? left : 1;
      co_await engine::unscaled_seconds(step);
      left -= step;
    }
    path = EnvironmentPath;
  }
}

void LoadAssetBundleDesert::Loading() {
  if (Canvas) Canvas->set_active(true);
}

void LoadAssetBundleDesert::LoadLevel() {
  world().load_scene("DesertEnv");
}

void LoadAssetBundleDesert::ShowEnv() {
  if (!MyLoadedAssetBundle) {
    std::string error;
    auto loaded = bundles::read_bundle_file(stored_file(), &error);
    if (!loaded) {
      engine::log("ShowEnv: cannot load the Desert bundle: " + error);
      return;
    }
    MyLoadedAssetBundle = std::make_shared<const bundles::Bundle>(std::move(*loaded));
  }
  const bundles::Prefab* scenery = MyLoadedAssetBundle->find("Desert Environment");
  if (!scenery) {
    engine::log("ShowEnv: the Desert bundle has no asset \"Desert Environment\"");
    return;
  }
  bundles::instantiate(world(), *scenery);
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
