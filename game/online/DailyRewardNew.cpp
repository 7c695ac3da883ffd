/*
 * Works out a day number from the time since a remembered date, and uses it to pick a claim button
 * and a countdown label. on_start obtains the date, takes the elapsed time off timer and sets
 * day_; on_frame keeps lowering timer and writes it to that day's label. stringDate holds the date
 * in between, and pausing or quitting writes it to the store. Claim only hides the panel.
 */
#include "game/online/DailyRewardNew.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/online/online_values.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/notify/notifications.h"
#include "platform/prefs/store.h"
#include "platform/ui/number_format.h"

namespace {

// A time span as text: "[-][d.]hh:mm:ss".
std::string span_text(double seconds) {
  // The sign is put on the text at the end, since division and remainder of a negative number
  // would give every part its own minus.
  double s = std::fabs(seconds);
  // Converting a double that does not fit a long long is undefined, so infinite, NaN and huge
  // spans are shown as zero.
  if (!std::isfinite(s) || s > 9e15) s = 0;
  auto whole = static_cast<long long>(s);
  char buf[64];
  long long days = whole / 86400;
  // 90061 seconds give "1.01:01:01". Without whole days the minus also needs a whole second, so
  // -0.5 prints "00:00:00".
  if (days > 0)
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld", seconds < 0 ? "-" : "", days,
                  whole / 3600 % 24, whole / 60 % 60, whole % 60);
  else
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", seconds < 0 && whole > 0 ? "-" : "",
                  whole / 3600 % 24, whole / 60 % 60, whole % 60);
  return buf;
}

template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int k) {
  // An index out of range and an empty reference both end as nullptr, so callers need a single
  // test.
  if (k < 0 || static_cast<std::size_t>(k) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(k)].get();
}

}  // namespace

void DailyRewardNew::on_created() {
  notify::notifications(world()).initialize(true);
}

void DailyRewardNew::on_start() {
  const engine::Clock& clock = world().clock();
  // Without a stored date the current time is formatted and then parsed like a stored one, so both
  // cases share the steps below; day_ then comes out as 0.
  stringDate = prefs::has_key("PlayDate") ? prefs::get_string("PlayDate")
                                          : engine::format_datetime(clock.now_datetime());
  auto parsed = engine::parse_datetime(stringDate);
  if (!parsed) {
    // The start ends here; the day stays 0 and the first label counts a whole day.
    engine::log_warning("\"" + stringDate + "\" is not a date and time", "PlayDate");
    return;
  }
  oldDate = *parsed;
  engine::DateTime now = clock.now_datetime();
  engine::log("LastDay: " + engine::format_datetime(oldDate));
  engine::log("CurrDay: " + engine::format_datetime(now));
  difference = static_cast<double>(engine::to_seconds(now) - engine::to_seconds(oldDate));
  // One hour after the remembered date, 86399 becomes 82799, which is 22:59:59.
  timer -= difference;
  engine::log(span_text(difference));
  // 200000 seconds are about 2.3 days, so day_ is 2 and ClaimBtn[1] is enabled. A clock set back
  // by a day or more gives a negative day, which selects neither a button nor a label.
  day_ = static_cast<int>(std::trunc(difference / 86400.0));
  if (day_ >= 1 && day_ <= 6) {
    if (auto* b = at(ClaimBtn, day_ - 1)) b->interactable = true;
  } else if (day_ >= 7) {
    if (auto* b = at(ClaimBtn, 6)) b->interactable = true;
    prefs::delete_key("PlayDate");
  }
}

void DailyRewardNew::on_frame() {
  timer -= time().delta;
  // Labels use day_ directly, while buttons are shifted by one because day 0 has nothing to claim.
  if (day_ >= 0 && day_ <= 6)
    if (auto* label = at(ShowTime, day_)) label->text = ui::format_hh_mm_ss(timer);
}

void DailyRewardNew::on_app_pause(bool pause) {
  if (!pause) return;
  auto& service = notify::notifications(world());
  // Each reminder lies one kDay after the one before: with 3600 left on timer, the first two
  // values are 3600 and 89999.
  for (int k = 0; k < 7; ++k)
    service.send("Daily Reward Ready", "Collect your daily reward now", timer + k * kDay, "icon_1", "icon_0",
                 "from Notification");
  prefs::set_string("PlayDate", stringDate);
}

void DailyRewardNew::on_app_quit() {
  prefs::set_string("PlayDate", stringDate);
}

void DailyRewardNew::Claim() {
  if (DailyRewardPanel) DailyRewardPanel->set_active(false);
}

ENGINE_REFLECT(DailyRewardNew) {
  using D = DailyRewardNew;
  t.field("startTime", &D::startTime)
      .field("currentTime", &D::currentTime)
      .field("timer", &D::timer)
      .field("difference", &D::difference)
      .field("oldDate", &D::oldDate)
      .field("stringDate", &D::stringDate)
      .field("ShowTime", &D::ShowTime)
      .field("ClaimBtn", &D::ClaimBtn)
      .field("DailyRewardPanel", &D::DailyRewardPanel)
      .property("day", [](D& d) { return d.day(); })
      .op("Claim", &D::Claim);
}
