#pragma once
// What the Winter and Desert download components share: the transfer's settings, the progress
// display, the wait between attempts and the registration number.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/bundles/bundle.h"
#include "platform/engine/routine.h"
#include "platform/engine/world.h"
#include "platform/net/http.h"
#include "platform/ui/widgets.h"

namespace online {

// A bundle streams into `file` (never partial: see net::Options::save_to) and must load as a
// bundle before it replaces the stored one.
net::Options bundle_download_options(const std::string& file);

// Removes what killed runs left of downloads into `file` (its unfinished temporaries beside
// it; one still being written is locked and stays), with a log line naming `who` and each one.
void remove_unfinished_downloads(const std::string& file, const std::string& who);

// Fill and "##%" label, when the screen has both.
void show_progress(ui::Image* bar, ui::Label* bar_text, float percent);
// "Retrying in N s" on the label, when the screen has both.
void show_retrying(ui::Image* bar, ui::Label* bar_text, double seconds_left);

// Seconds to wait after the n-th failure in a row (n >= 1): doubling from 1-2 s up to 30-60 s,
// at a random point in the upper half so that many players do not retry in step.
double retry_delay(int failures);

// "Winter environment: the download from URL failed: WHY; trying again in N s".
void log_download_failure(const std::string& environment, const std::string& path, const std::string& error,
                          double retry_seconds);

// The device-local time as 100-nanosecond intervals since 0001-01-01 00:00:00.
std::int64_t registration_ticks(double local_seconds_since_1970);

// The download of an environment bundle into the component's stored file, for the Winter and
// Desert components alike: the progress on their screen while it streams, then `record` (the
// store's keys, written only once the file is complete and in place) and the screen's button;
// after a failure a log line naming the `environment` and why, a wait on real time, counted down
// on the screen, and another attempt from the component's own address. The routine belongs to
// the component, which outlives it.
template <class Downloader>
engine::Routine download_environment(Downloader& d, std::string environment, std::string path, int& failures,
                                     std::function<void()> record) {
  for (;;) {
    auto request = net::http(d.world()).get(path, bundle_download_options(d.stored_file()));
    while (request->progress() < 1) {
      d.DownloadedValue = static_cast<float>(request->bytes_received()) * 0.000001f;
      d.PercentValue = d.DownloadedValue / d.TotalValue;
      show_progress(d.Bar.get(), d.BarText.get(), d.PercentValue);
      co_await engine::seconds(0.1);
    }
    auto finished = [&request] { return request->done(); };
    co_await engine::until(finished);
    if (request->succeeded()) {
      failures = 0;
      record();
      if (d.Canvas && d.Canvas->active_in_hierarchy() && d.Button) d.Button->set_active(true);
      co_return;
    }
    ++failures;
    double left = retry_delay(failures);
    log_download_failure(environment, path, request->error(), left);
    while (left > 0) {
      show_retrying(d.Bar.get(), d.BarText.get(), left);
      double step = left < 1 ? left : 1;
      co_await engine::unscaled_seconds(step);
      left -= step;
    }
    path = d.EnvironmentPath;
  }
}

// Places the asset `asset` of the stored bundle `file` (read once into `cache`) in the active
// scene and returns its root; a missing or unreadable bundle or asset is logged with the
// environment's `name`, and nothing is placed.
engine::SceneObject* show_environment(engine::World& world, std::shared_ptr<const bundles::Bundle>& cache,
                                      const std::string& file, const std::string& name,
                                      const std::string& asset);

}  // namespace online
