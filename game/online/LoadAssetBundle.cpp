/*
 * Decides at start whether the Winter bundle has to be downloaded, going by both the stored file
 * and the "NewEnvironment" key, and hands the transfer and the later placing to helpers shared
 * with the Desert component. The success callback writes the keys, so the next start finds file
 * and key together and downloads nothing. Independently of that, it posts the installation's
 * registration until one post succeeds, remembered under "userRegister". Both jobs run as routines
 * of this component, whose object is kept across scenes so that a scene change does not cut them
 * off.
 */
#include "game/online/LoadAssetBundle.h"

#include <filesystem>

#include "game/online/bundle_support.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/net/settings.h"
#include "platform/net/url.h"
#include "platform/prefs/store.h"

namespace {

// The address has no query: the user name and password travel in the body only.
void log_registration_failure(const net::Request& request, const char* then) {
  // The text in `then` is appended directly to the error, so it has to bring its own punctuation,
  // or be empty.
  engine::log_warning("the post to " + request.url() + " failed: " + request.error() + then, "registration");
}

}  // namespace

void LoadAssetBundle::on_start() {
  // Set without a check, so the component started last is the shared one.
  instance = this;
  world().keep_across_scenes(object());
  // Leftovers are cleared before a new download is started below, so the cleaning cannot meet this
  // start's own partial file.
  online::remove_unfinished_downloads(stored_file(), "LoadAssetBundle");
  std::error_code ec;
  // Three cases: no file means a download; a file without the key means a download again, with
  // both flags at 0 until it succeeds; a file with the key means nothing to do. The error code
  // form keeps a failed lookup from throwing, and such a failure counts as no file.
  if (!std::filesystem::exists(stored_file(), ec)) {
    start_routine(LoadAsset(EnvironmentPath));
  } else if (!prefs::has_key("NewEnvironment")) {
    start_routine(LoadAsset(EnvironmentPath));
    prefs::set_int("Envv", 0);
    prefs::set_int("Mountain", 0);
  }
  if (!prefs::has_key("userRegister")) start_routine(register_installation());
}

void LoadAssetBundle::on_frame() {
  engine::log(world().device().persistent_data_path);
  engine::log(std::to_string(prefs::get_int("Envv")));
  engine::log(std::to_string(prefs::get_int("Mountain")));
}

std::string LoadAssetBundle::stored_file() const {
  return world().device().persistent_data_path + "/WinterEnvironment";
}

// The callback captures nothing, so it does not depend on this object. "NewEnvironment" is the key
// on_start looks for; without it the next start would download the bundle again. failures_ is the
// count failed_attempts() reports.
engine::Routine LoadAssetBundle::LoadAsset(std::string path) {
  return online::download_environment(*this, "Winter", std::move(path), failures_, [] {
    prefs::set_int("Envv", 1);
    prefs::set_int("Mountain", 1);
    prefs::set_int("NewEnvironment", 1);
  });
}

void LoadAssetBundle::Loading() {
  if (Canvas) Canvas->set_active(true);
}

void LoadAssetBundle::LoadLevel() {
  world().load_scene("SampleScene");
}

// The form without a result, for reflection; EnvironmentScenery calls place_scenery because it
// needs the root to set the layer.
void LoadAssetBundle::ShowEnv() {
  place_scenery();
}

// The loaded bundle is held in a member, so it stays in memory for as long as this component keeps
// it.
engine::SceneObject* LoadAssetBundle::place_scenery() {
  return online::show_environment(world(), MyLoadedAssetBundle, stored_file(), "Winter",
                                  "CombinedEnvironment");
}

// Only starts the post and records nothing; each caller has to hold the returned request and look
// at its outcome.
net::RequestPtr LoadAssetBundle::UserRegister(engine::World& world, const std::string& PackageName,
                                              const std::string& RegistrationID,
                                              const std::string& CountryCode) {
  const net::Settings& s = net::settings();
  // The password goes in the body only: a query string ends up in every server's log.
  return net::http(world).post_form(net::join(s.registration_service, "/NotiService/UserRegisterCC"),
                                    {{"UName", s.registration_user},
                                     {"Pass", s.registration_password},
                                     {"NamePackageID", PackageName},
                                     {"RegID", RegistrationID},
                                     {"CC", CountryCode}});
}

engine::Routine LoadAssetBundle::register_installation() {
  // The id is made from the current time on each attempt, so a retry at a later start sends a
  // different one.
  auto id = std::to_string(online::registration_ticks(world().clock().now()));
  auto request = UserRegister(world(), net::settings().package_name, id, "PK");
  auto finished = [&request] { return request->done(); };
  co_await engine::until(finished);
  // Any successful answer counts; a failure leaves the key absent for the next start.
  if (request->succeeded())
    prefs::set_int("userRegister", 1);
  else
    log_registration_failure(*request, "; trying again at the next start");
}

void LoadAssetBundle::post_registration(const std::string& PackageName, const std::string& RegistrationID,
                                        const std::string& CountryCode) {
  // The request goes into the coroutine as a parameter, which is stored in its frame. A capture
  // would belong to the temporary lambda, which is gone after this statement while the routine is
  // still waiting.
  auto request = UserRegister(world(), PackageName, RegistrationID, CountryCode);
  // Kept alive until it is answered; nobody waits for the reply.
  start_routine([](net::RequestPtr r) -> engine::Routine {
    auto finished = [&r] { return r->done(); };
    co_await engine::until(finished);
    if (!r->succeeded()) log_registration_failure(*r, "");
  }(std::move(request)));
}

ENGINE_REFLECT(LoadAssetBundle) {
  using L = LoadAssetBundle;
  // The bundle appears only as loaded or not loaded. The operation named "UserRegister" is bound
  // to post_registration, which returns nothing and waits for the answer itself, not to the static
  // method of that name.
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
      .op("ShowEnv", &L::ShowEnv)
      .op("UserRegister", &L::post_registration);
}
