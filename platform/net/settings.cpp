/*
 * Supplies one process-wide Settings value built in layers: random defaults first, then the
 * members of a JSON file, then base addresses from the environment. The first call to settings()
 * runs the chain under a mutex and keeps the result, so later calls reread neither the file nor
 * the environment. When the file is missing, the defaults are written out and read back like any
 * other file, which is how a generated user name and password stay the same from one run to the
 * next. set_settings() puts a value in place directly and bypasses both layers.
 */
#include "platform/net/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace net {

namespace {

constexpr const char* kLocalServices = "http://127.0.0.1:47811";

// Each character is drawn independently, so characters may repeat. The upper bound is len - 1
// because the distribution includes both ends; `alphabet` must hold at least one character, or
// that bound would wrap round.
std::string random_text(const char* alphabet, std::size_t n) {
  std::random_device rd;
  std::size_t len = std::strlen(alphabet);
  std::uniform_int_distribution<std::size_t> pick(0, len - 1);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += alphabet[pick(rd)];
  return s;
}

// Slashes and spaces go in any mix: "host/ / " becomes "host".
std::string strip_slash(std::string s) {
  while (!s.empty() && (s.back() == '/' || s.back() == ' ')) s.pop_back();
  return s;
}

// The keys must match those in read_into(): a new file is read back right after it is written.
nlohmann::json to_json(const Settings& s) {
  return nlohmann::json{{"time_service", s.time_service},
                        {"registration_service", s.registration_service},
                        {"registration_user", s.registration_user},
                        {"registration_password", s.registration_password},
                        {"bundle_server", s.bundle_server},
                        {"promo_server", s.promo_server},
                        {"store_details", s.store_details},
                        {"package_name", s.package_name},
                        {"ads", s.ads}};
}

// A missing member or one of the wrong type, such as a number for promo_server, leaves the value
// already in `s`. Adverts are merged by name, so names absent from the file keep their defaults
// and new names are added.
void read_into(const nlohmann::json& j, Settings& s) {
  auto text = [&](const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
  };
  text("time_service", s.time_service);
  text("registration_service", s.registration_service);
  text("registration_user", s.registration_user);
  text("registration_password", s.registration_password);
  text("bundle_server", s.bundle_server);
  text("promo_server", s.promo_server);
  text("store_details", s.store_details);
  text("package_name", s.package_name);
  if (auto it = j.find("ads"); it != j.end() && it->is_object())
    for (auto& [k, v] : it->items())
      if (v.is_string()) s.ads[k] = v.get<std::string>();
}

// Writes a new file beside `file` and links it into place: link() fails when the name exists,
// so two processes starting together never overwrite each other's credentials.
bool create_file(const std::filesystem::path& file, const std::string& content, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string temp = file.string() + ".XXXXXX";
  int fd = mkstemp(temp.data());  // mode 0600
  if (fd < 0) {
    *error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // The content has to be complete and on disk before the final name appears, since another
  // process may read the file as soon as link() succeeds. A short write counts as failure.
  bool ok =
      write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && fsync(fd) == 0;
  close(fd);
  // EEXIST counts as success: another process was first, and the caller goes on to read that file.
  if (ok && link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST) {
    *error = "cannot create " + file.string() + ": " + std::strerror(errno);
    ok = false;
  } else if (!ok) {
    *error = "cannot write " + file.string();
  }
  // After a successful link() the data lives on under the final name.
  unlink(temp.c_str());
  return ok;
}

struct Current {
  std::mutex mutex;
  std::optional<Settings> value;
  std::string error;
};

Current& current() {
  static Current c;
  return c;
}

}  // namespace

std::string Settings::winter_bundle_url() const {
  return strip_slash(bundle_server) + "/WinterEnvironment";
}
std::string Settings::desert_bundle_url() const {
  return strip_slash(bundle_server) + "/DesertEnvironment";
}

Settings default_settings() {
  Settings s;
  s.time_service = kLocalServices;
  s.registration_service = kLocalServices;
  s.registration_user = random_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 10);
  s.registration_password = random_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10);
  s.bundle_server = std::string(kLocalServices) + "/bundles";
  s.promo_server = kLocalServices;
  s.store_details = kLocalServices;
  s.package_name = "com.citygames.cityracer";
  s.ads = {{"primary_app_id", ""},
           {"banner_id", ""},
           {"interstitial_id", ""},
           {"rewarded_id", ""},
           {"secondary_app_key", ""}};
  return s;
}

// An empty variable counts as unset. With none of the three set, the result is relative to the
// working directory.
std::filesystem::path settings_path() {
  if (const char* p = std::getenv("CITYRACER_SETTINGS"); p && *p) return p;
  std::filesystem::path base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::filesystem::path(h) / ".config";
  else
    base = ".";
  return base / "cityracer" / "settings.json";
}

std::optional<Settings> load_settings_file(const std::filesystem::path& file, bool create,
                                           std::string* error) {
  std::string dummy;
  if (!error) error = &dummy;
  // Credentials are drawn anew on each load, so they only matter for members the file lacks.
  Settings s = default_settings();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (!create) {
      *error = "no settings file at " + file.string();
      return std::nullopt;
    }
    if (!create_file(file, to_json(s).dump(2) + "\n", error)) return std::nullopt;
  }
  // It holds a password: keep it private even when someone loosened its mode.
  struct stat st {};
  // Mode 0644 & 077 gives 044, so it is reset to 0600; 0600 & 077 gives 0 and is left. A file
  // owned by another user is not touched.
  if (stat(file.c_str(), &st) == 0 && (st.st_mode & 077) && st.st_uid == geteuid()) chmod(file.c_str(), 0600);
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    auto j = nlohmann::json::parse(text.str());
    // Thrown into the handler below, so valid JSON of the wrong kind, such as an array, is
    // reported like a parse error.
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    read_into(j, s);
  } catch (const std::exception& e) {
    *error = file.string() + " is not a valid settings file (" + e.what() + ")";
    return std::nullopt;
  }
  return s;
}

void apply_environment(Settings& s) {
  auto from = [](const char* var, std::string& out, const char* suffix = "") {
    if (const char* v = std::getenv(var); v && *v) out = strip_slash(v) + suffix;
  };
  from("CITYRACER_TIME_URL", s.time_service);
  from("CITYRACER_REGISTER_URL", s.registration_service);
  from("CITYRACER_BUNDLE_URL", s.bundle_server);
  from("CITYRACER_PROMO_URL", s.promo_server);
  from("CITYRACER_STORE_URL", s.store_details);
}

const Settings& settings() {
  Current& c = current();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.value) {
    auto loaded = load_settings_file(settings_path(), true, &c.error);
    // The defaults used after a failure are not saved. The environment is applied on either path.
    c.value = loaded ? *loaded : default_settings();
    apply_environment(*c.value);
  }
  return *c.value;
}

const std::string& load_error() {
  // Makes sure the load has been tried; the text stays empty when it succeeded.
  settings();
  return current().error;
}

void set_settings(Settings s) {
  Current& c = current();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.value = std::move(s);
  c.error.clear();
}

}  // namespace net
