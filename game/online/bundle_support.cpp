/*
 * Supports the environment downloads from transfer to scenery: it sets up a checked transfer,
 * clears leftovers, writes progress or a countdown to the screen and works out the wait after a
 * failure. Once a bundle is stored, show_environment parses it into the caller's cache and places
 * one asset from it. The random generator behind the retry delay is the only state kept here; the
 * cache, failure count and widgets belong to the callers.
 */
#include "game/online/bundle_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "platform/bundles/bundle.h"
#include "platform/bundles/instantiate.h"
#include "platform/engine/log.h"
#include "platform/net/temporaries.h"
#include "platform/ui/number_format.h"

namespace online {

net::Options bundle_download_options(const std::string& file) {
  net::Options o;
  o.save_to = file;
  o.max_bytes = bundles::kMaxFileBytes;
  o.verify = [](const std::string& path) {
    std::string error = bundles::check_bundle_file(path);
    // The temporary's name means nothing once it is gone; the failure line names the download.
    if (error.rfind(path + ": ", 0) == 0) error.erase(0, path.size() + 2);
    return error;
  };
  return o;
}

void remove_unfinished_downloads(const std::string& file, const std::string& who) {
  const std::filesystem::path stored(file);
  const std::string name = stored.filename().string();
  // The stem must equal the stored file's own name, so unfinished downloads of another bundle in
  // the same folder stay.
  for (const std::string& gone : net::remove_stale_temporaries(
           stored.parent_path(), [&](std::string_view stem) { return stem == name; }))
    engine::log_debug("removed the unfinished download " + gone, who);
}

void show_progress(ui::Image* bar, ui::Label* bar_text, float percent) {
  if (!bar || !bar_text) return;
  bar->fillAmount = percent;
  // percent is a fraction: 0.42 goes to the bar unchanged and is multiplied by 100 to read 42%.
  bar_text->text = ui::format_number(percent * 100.0, "##") + "%";
}

void show_retrying(ui::Image* bar, ui::Label* bar_text, double seconds_left) {
  if (!bar || !bar_text) return;
  // Rounding up keeps a wait of 0.3 s showing as 1 s, and a negative remainder shows as 0.
  bar_text->text =
      "Retrying in " + std::to_string(static_cast<long>(std::ceil(std::max(0.0, seconds_left)))) + " s";
}

double retry_delay(int failures) {
  static std::mt19937 rng{std::random_device{}()};
  int n = std::clamp(failures, 1, 16);
  // The third failure gives a cap of 8, so a wait of 4 to 8 s; from the sixth on, 64 is cut to 60.
  double cap = std::min(60.0, std::ldexp(1.0, n));  // 2, 4, 8, ... 60
  std::uniform_real_distribution<double> u(0.5, 1.0);
  return cap * u(rng);
}

void log_download_failure(const std::string& environment, const std::string& path, const std::string& error,
                          double retry_seconds) {
  engine::log_warning("the download from " + path + " failed: " + error + "; trying again in " +
                          std::to_string(static_cast<long>(std::ceil(std::max(0.0, retry_seconds)))) + " s",
                      environment + " environment");
}

std::int64_t registration_ticks(double local_seconds) {
  constexpr std::int64_t kTicksAt1970 = 621355968000000000;  // 1970-01-01 00:00:00
  // Beyond the years 0001 to 9999 the clock is not a date; keep the arithmetic in range.
  if (!std::isfinite(local_seconds)) local_seconds = 0;
  // NaN had to be replaced first, because clamping would pass it through to the integer
  // conversion.
  local_seconds = std::clamp(local_seconds, -62135596800.0, 253402300799.0);
  // Rounding down, not towards zero, keeps the fraction positive before 1970: -0.25 becomes -1
  // whole second plus 7,500,000 ticks.
  double whole = std::floor(local_seconds);
  auto fraction = static_cast<std::int64_t>(std::floor((local_seconds - whole) * 1e7));
  return kTicksAt1970 + static_cast<std::int64_t>(whole) * 10'000'000 +
         std::clamp<std::int64_t>(fraction, 0, 9'999'999);
}

engine::SceneObject* show_environment(engine::World& world, std::shared_ptr<const bundles::Bundle>& cache,
                                      const std::string& file, const std::string& name,
                                      const std::string& asset) {
  if (!cache) {
    std::string error;
    auto loaded = bundles::read_bundle_file(file, &error);
    if (!loaded) {
      engine::log_error("cannot load the " + name + " bundle: " + error, "ShowEnv");
      return nullptr;
    }
    // The cache is filled only after a successful read, so a failed one is tried again on the next
    // call.
    cache = std::make_shared<const bundles::Bundle>(std::move(*loaded));
  }
  const bundles::Prefab* scenery = cache->find(asset);
  if (!scenery) {
    engine::log_error("the " + name + " bundle has no asset \"" + asset + "\"", "ShowEnv");
    return nullptr;
  }
  return &bundles::instantiate(world, *scenery);
}

}  // namespace online
