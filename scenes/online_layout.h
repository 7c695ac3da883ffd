#pragma once
// Where the online services' pieces sit on the 1920 x 1080 reference canvas (centre origin,
// y up): the download screens, the timed gifts, the daily calendar and the cross-promotion
// popup, wherever a menu places them.
#include "scenes/screen_layout.h"

namespace scenes::online_layout {

using engine::Vec2;

namespace download {
inline constexpr TextAt title{{0, 220}, 54};
inline constexpr Vec2 bar{1000, 48};
inline constexpr TextAt percent{{0, -70}, 42};
inline constexpr Rect play{{0, -220}, {320, 90}};
inline constexpr Rect back{{-760, 440}, {220, 90}};
}  // namespace download

// Three gift buttons in a row, each with its countdown under it.
namespace timed_gifts {
inline constexpr Vec2 area{1000, 300};
constexpr Rect gift(int i) {
  return {{-340.0f + 340.0f * static_cast<float>(i), 40}, {300, 110}};
}
constexpr TextAt countdown(int i) {
  return {{-340.0f + 340.0f * static_cast<float>(i), -60}, 32};
}
}  // namespace timed_gifts

// A week of cards, each with its day, its countdown and its claim button.
namespace daily_calendar {
inline constexpr Vec2 panel{1700, 820};
inline constexpr TextAt title{{0, 340}, 56};
constexpr Rect card(int k) {
  return {{-690.0f + 230.0f * static_cast<float>(k), 0}, {210, 420}};
}
inline constexpr TextAt day{{0, 160}, 36};
inline constexpr TextBox countdown{{0, 40}, 30, {200, 45}};
inline constexpr Rect claim{{0, -140}, {180, 80}};
inline constexpr Rect close{{790, 360}, {90, 90}};
}  // namespace daily_calendar

namespace cross_promo {
inline constexpr Vec2 picture{1280, 720};
inline constexpr Rect close{{700, 400}, {100, 100}};
}  // namespace cross_promo

}  // namespace scenes::online_layout
