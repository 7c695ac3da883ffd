/*
 * Keeps a date and time taken from the device and replaced once if the web service answers, and
 * runs three countdowns whose state lives partly in the store. The keys "dailgift", "daily_reward"
 * and "gold" say which countdown runs: the gift one at 0, the other two at 1. When one runs out,
 * it sets its own key to 2 and the next countdown's key to 1. The remaining hours, minutes and
 * seconds are held only in this component, so they begin again from the clock's hour with each new
 * instance.
 */
#include "game/online/Get_real_time.h"

#include "game/online/online_values.h"
#include "game/online/time_answer.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/net/http.h"
#include "platform/net/settings.h"
#include "platform/net/url.h"
#include "platform/prefs/store.h"
#include "platform/ui/number_format.h"

Get_real_time::Get_real_time() : api_url(net::join(net::settings().time_service, "/api/ip")) {}

void Get_real_time::on_created() {
  // Must come first, since Set_dailrewardtime below reads the hour from it.
  current_datetime = world().clock().now_datetime();
  // The first living instance stays the shared one; a later one does not take its place.
  if (!instance) instance = this;
  start_routine(getrealtime_from_api());
  // A stored "daily_reward" of 1 or 2 goes back to 0, so that countdown waits until the gift
  // countdown has run out again.
  Set_dailrewardtime();
}

// Runs before any answer can arrive, so the countdowns always start from the device's hour.
void Get_real_time::on_start() {
  g_hour = Dr_hour = dg_hour = static_cast<float>(current_datetime.hour);
}

void Get_real_time::on_frame() {
  engine::log(std::to_string(current_datetime.hour) + ":" + std::to_string(current_datetime.minute) + ":" +
              std::to_string(current_datetime.second));
  // The order of the three blocks decides when a successor starts. The gift block comes before the
  // reward block, so the reward countdown already ticks in the frame in which the gift runs out;
  // the gold block has been passed by then, so gold starts one frame after the reward ends.
  if (prefs::get_int("gold") == 1)
    tick(g_hour, g_min, g_sec, Day3Text.get(), [this] {
      if (daily_rward3) daily_rward3->interactable = true;
      prefs::set_int("gold", 2);
    });
  if (prefs::get_int("dailgift") == 0)
    tick(dg_hour, dg_min, dg_sec, Day1Text.get(), [this] {
      if (daily_rward2) daily_rward2->interactable = true;
      prefs::set_int("dailgift", 2);
      prefs::set_int("daily_reward", 1);
    });
  if (prefs::get_int("daily_reward") == 1)
    tick(Dr_hour, Dr_min, Dr_sec, Day2Text.get(), [this] {
      if (daily_rward1) daily_rward1->interactable = true;
      prefs::set_int("daily_reward", 2);
      prefs::set_int("gold", 1);
    });
}

// Seconds run down; at zero a minute is borrowed, and at zero minutes an hour (the seconds
// then stay, so the next frame borrows the minute). With nothing left the countdown runs out.
template <class RunOut>
void Get_real_time::tick(float& h, float& m, float& s, ui::Label* label, RunOut run_out) {
  // From 2:00:00 with frames of 0.02, the first frame borrows the hour (h 1, m 60), the second
  // borrows a minute (m 59, s 60), and the third shows the seconds falling to 59.98. One frame
  // makes at most one borrow.
  s -= static_cast<float>(time().delta);
  if (s > 0) {
  } else if (m > 0) {
    s = 60;
    m -= 1;
  } else if (h > 0) {
    m = 60;
    h -= 1;
  } else {
    h = 0;
    // Each callback moves its key off the value that lets the countdown tick, which is why it runs
    // once and not in every following frame.
    run_out();
  }
  // Borrowed minutes and seconds restart at 60, which the text shows carried into the field above.
  if (label) label->text = ui::format_clock({h, m, s});
}

engine::Routine Get_real_time::getrealtime_from_api() {
  net::Options options;
  // Caps the answer at 65536 bytes.
  options.max_bytes = 64 * 1024;
  auto request = net::http(world()).get(api_url, options);
  auto finished = [&request] { return request->done(); };
  co_await engine::until(finished);
  if (!request->succeeded()) {
    engine::log_error("ERROR:" + request->error(), "time service " + api_url);
    co_return;
  }
  // An answer in any other form is dropped without a word; the clock keeps the device time.
  auto text = online::time_answer_member(request->text());
  if (!text) co_return;
  TimeData data{*text};
  if (data.date_time.empty()) co_return;
  // The flag is raised only together with a parsed time, so istimeloaded tells the service's time
  // from the device's. The countdown hours set in on_start are not touched.
  if (auto parsed = ParseDateTime(data.date_time)) {
    current_datetime = *parsed;
    istimeloaded = true;
  }
}

std::optional<engine::DateTime> Get_real_time::ParseDateTime(const std::string& datetime) {
  return online::parse_iso8601(datetime);
}

// Here 0 is the running state: a finished gift countdown starts over, and one already running is
// left alone. Only the hour is set, so at hour 14 it lasts about 14 hours, and at hour 0 it runs
// out almost at once.
void Get_real_time::Set_daily_gifttime() {
  if (prefs::get_int("dailgift") > 0) {
    dg_hour = static_cast<float>(current_datetime.hour);
    prefs::set_int("dailgift", 0);
  }
}

// For this key 0 means waiting, not running, so a countdown in progress is stopped until the gift
// countdown sets the key to 1.
void Get_real_time::Set_dailrewardtime() {
  if (prefs::get_int("daily_reward") > 0) {
    Dr_hour = static_cast<float>(current_datetime.hour);
    prefs::set_int("daily_reward", 0);
  }
}

// Works like the reward: at 0 the gold countdown rests until the reward countdown runs out and
// sets the key to 1.
void Get_real_time::Set_goldtime() {
  if (prefs::get_int("gold") > 0) {
    g_hour = static_cast<float>(current_datetime.hour);
    prefs::set_int("gold", 0);
  }
}

// This and the getters below return the stored time, which is not advanced between frames.
int Get_real_time::gethours() {
  return current_datetime.hour;
}
int Get_real_time::getmin() {
  return current_datetime.minute;
}
int Get_real_time::getsec() {
  return current_datetime.second;
}
engine::DateTime Get_real_time::getcurrenttime() {
  return current_datetime;
}

ENGINE_REFLECT(Get_real_time) {
  using G = Get_real_time;
  t.static_field("instance", &G::instance)
      .field("g_hour", &G::g_hour)
      .field("g_min", &G::g_min)
      .field("g_sec", &G::g_sec)
      .field("Dr_hour", &G::Dr_hour)
      .field("Dr_min", &G::Dr_min)
      .field("Dr_sec", &G::Dr_sec)
      .field("dg_hour", &G::dg_hour)
      .field("dg_min", &G::dg_min)
      .field("dg_sec", &G::dg_sec)
      .field("daily_rward1", &G::daily_rward1)
      .field("daily_rward2", &G::daily_rward2)
      .field("daily_rward3", &G::daily_rward3)
      .field("daily_rward4", &G::daily_rward4)
      .field("daily_rward5", &G::daily_rward5)
      .field("daily_rward6", &G::daily_rward6)
      .field("daily_rward7", &G::daily_rward7)
      .field("Day1Text", &G::Day1Text)
      .field("Day2Text", &G::Day2Text)
      .field("Day3Text", &G::Day3Text)
      .field("Day4Text", &G::Day4Text)
      .field("Day5Text", &G::Day5Text)
      .field("Day6Text", &G::Day6Text)
      .field("Day7Text", &G::Day7Text)
      .property("api_url", [](G& g) { return g.api_url; })
      .field("istimeloaded", &G::istimeloaded)
      .field("current_datetime", &G::current_datetime)
      .property("Instance", [](G&) { return G::instance; })
      .op("ParseDateTime", &G::ParseDateTime)
      .op("Set_daily_gifttime", &G::Set_daily_gifttime)
      .op("Set_dailrewardtime", &G::Set_dailrewardtime)
      .op("Set_goldtime", &G::Set_goldtime)
      .op("gethours", &G::gethours)
      .op("getmin", &G::getmin)
      .op("getsec", &G::getsec)
      .op("getcurrenttime", &G::getcurrenttime);
}
