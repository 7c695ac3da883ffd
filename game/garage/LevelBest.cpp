/*
 * Fills a level button's two labels from the results history whenever the button is enabled, using
 * two text helpers that turn a place and a lap time into words. Both helpers give an empty string
 * for values that make no sense.
 */
#include "game/garage/LevelBest.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/reflect.h"
#include "platform/prefs/results.h"

namespace garage {

std::string place_text(int place) {
  if (place <= 0) return "";
  // The last two digits are tested first, as 11 to 13 break the pattern: 112 gives 12 and so
  // "112TH", while 22 gives "22ND".
  const int tens = place % 100, ones = place % 10;
  const char* suffix = (tens >= 11 && tens <= 13) ? "TH"
                       : ones == 1                ? "ST"
                       : ones == 2                ? "ND"
                       : ones == 3                ? "RD"
                                                  : "TH";
  return std::to_string(place) + suffix;
}

std::string lap_time_text(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "";
  // Rounded to tenths first, so 59.96 s reads 1:00.0 rather than 0:60.0.
  const long long tenths = std::llround(seconds * 10);
  char text[32];
  // For example, 65.04 s is 650 tenths: 650 / 600 is 1, 65 % 60 is 5 and 650 % 10 is 0, giving
  // "1:05.0".
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

}  // namespace garage

void LevelBest::on_enabled() {
  prefs::LevelBest best = prefs::results().best(scene, level);
  // A locked level's button says nothing under its lock.
  if (lock && lock->active_self()) best = {};
  // Written even when empty, so text from an earlier opening does not linger.
  if (placeTxt) placeTxt->text = best.place > 0 ? "BEST: " + garage::place_text(best.place) : "";
  if (lapTxt)
    lapTxt->text = lapLevel && best.best_lap ? "BEST LAP: " + garage::lap_time_text(*best.best_lap) : "";
}

ENGINE_REFLECT(LevelBest) {
  t.field("scene", &LevelBest::scene)
      .field("level", &LevelBest::level)
      .field("lapLevel", &LevelBest::lapLevel)
      .field("lock", &LevelBest::lock)
      .field("placeTxt", &LevelBest::placeTxt)
      .field("lapTxt", &LevelBest::lapTxt);
}
