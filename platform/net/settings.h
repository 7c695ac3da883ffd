#pragma once
// Where the online services live and how the game identifies itself to them. The values come
// from a settings file in the user's config folder ($CITYRACER_SETTINGS, else
// $XDG_CONFIG_HOME/cityracer/settings.json, else ~/.config/cityracer/settings.json), created on
// first use with mode 0600 because it holds the registration password; the environment may
// then point the base addresses elsewhere (CITYRACER_TIME_URL, CITYRACER_REGISTER_URL,
// CITYRACER_BUNDLE_URL, CITYRACER_PROMO_URL, CITYRACER_STORE_URL), which is how `./run` points
// the game at the local services server. The password is never taken from the environment.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace net {

struct Settings {
  std::string time_service;          // base address; the time request adds "/api/ip"
  std::string registration_service;  // base address; the post adds "/NotiService/UserRegisterCC"
  std::string registration_user;
  std::string registration_password;       // secret: never logged or shown
  std::string bundle_server;               // base address of the environment bundle files
  std::string promo_server;                // base address of the cross-promotion lists and pictures
  std::string store_details;               // the app store's address, before "/store/apps/details?id="
  std::string package_name;                // the application's package identifier
  std::map<std::string, std::string> ads;  // advert network identifiers by name

  std::string winter_bundle_url() const;
  std::string desert_bundle_url() const;
};

// Defaults for a new settings file: the local services server's usual address, and a fresh
// random user name (10 upper-case letters and digits) and password (10 upper-case letters).
Settings default_settings();

// The process's settings, loaded on first use (file, then environment). A file that cannot be
// read or created leaves the defaults in force; `load_error()` says why.
const Settings& settings();
const std::string& load_error();
// Replaces the process's settings (tests, tools).
void set_settings(Settings s);

std::filesystem::path settings_path();

// Reads the file; when it does not exist and `create` is set, writes the defaults there first
// (atomically, mode 0600, never replacing a file another process created meanwhile). Members
// missing from the file keep their defaults. Null with `error` set on failure.
std::optional<Settings> load_settings_file(const std::filesystem::path& file, bool create,
                                           std::string* error);
// Base addresses from the environment variables named above, where they are set.
void apply_environment(Settings& s);

}  // namespace net
