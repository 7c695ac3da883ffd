#pragma once
// What the Winter and Desert download components share: the transfer's settings, the progress
// display, the wait between attempts and the registration number.
#include <cstdint>
#include <string>

#include "platform/net/http.h"
#include "platform/ui/widgets.h"

namespace online {

// A bundle streams into `file` (never partial: see net::Options::save_to) and must load as a
// bundle before it replaces the stored one.
net::Options bundle_download_options(const std::string& file);

// Fill and "##%" label, when the screen has both.
void show_progress(ui::Image* bar, ui::Label* bar_text, float percent);
// "Retrying in N s" on the label, when the screen has both.
void show_retrying(ui::Image* bar, ui::Label* bar_text, double seconds_left);

// Seconds to wait after the n-th failure in a row (n >= 1): doubling from 1-2 s up to 30-60 s,
// at a random point in the upper half so that many players do not retry in step.
double retry_delay(int failures);

// The device-local time as 100-nanosecond intervals since 0001-01-01 00:00:00.
std::int64_t registration_ticks(double local_seconds_since_1970);

}  // namespace online
