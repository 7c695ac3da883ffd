#pragma once
// Where the classic menu's controls sit on the 1920 x 1080 reference canvas (centre origin,
// y up), one table per panel, so a builder says what it places and this file says where.
#include "scenes/screen_layout.h"

namespace scenes::classic_layout {

using engine::Vec2;

namespace main_panel {
inline constexpr TextAt title{{480, 380}, 72};
inline constexpr TextAt player_name{{480, 290}, 44};
inline constexpr Rect play{{560, 140}, {440, 110}};
inline constexpr Rect shop{{560, 10}, {440, 100}};
inline constexpr Rect free_coins{{560, -110}, {440, 100}};
inline constexpr Rect garage{{560, -230}, {440, 100}};
// The settings, a row each: a caption at the left and its controls beside it.
inline constexpr float rivals_y = -150;
inline constexpr float sound_y = -250;
inline constexpr float music_y = -320;
inline constexpr float steering_y = -400;
constexpr TextBox row_caption(float y) {
  return {{-700, y}, 36, {200, 50}};
}
inline constexpr float slider_x = -400;
inline constexpr Vec2 slider_size{420, 40};
// The choices of a row of buttons, from the left.
constexpr Rect row_choice(int i, float y) {
  return {{-480.0f + 220.0f * static_cast<float>(i), y}, {200, 70}};
}
// The marker under the chosen one.
inline constexpr Rect choice_marker{{0, -43}, {180, 10}};
}  // namespace main_panel

namespace chapter_choice {
inline constexpr TextAt title{{0, 380}, 64};
inline constexpr Rect chapter1{{-360, 0}, {560, 360}};
inline constexpr Rect chapter2{{360, 0}, {560, 360}};
inline constexpr TextBox info{{0, -300}, 36, {1400, 60}};
}  // namespace chapter_choice

namespace name_panel {
inline constexpr TextAt title{{0, 220}, 64};
inline constexpr Vec2 field_size{700, 100};
inline constexpr Rect ok{{0, -180}, {300, 100}};
}  // namespace name_panel

inline constexpr TextAt loading_text{{0, 0}, 64};

// The balance and the name, and the back and exit buttons that share its left corner.
namespace top_bar {
inline constexpr Rect bar{{0, 485}, {1920, 110}};
inline constexpr Rect coin_icon{{420, 0}, {64, 64}};
inline constexpr TextBox coins{{620, 0}, 44, {320, 66}};
inline constexpr TextAt name{{0, 0}, 44};
inline constexpr TextAt info{{-300, 0}, 30};
inline constexpr Rect back_or_exit{{-830, 485}, {220, 90}};
inline constexpr Rect back_exit_icon{{-915, 485}, {28, 28}};
}  // namespace top_bar

namespace car_selection {
inline constexpr TextAt title{{0, 400}, 64};
constexpr Rect car(int i) {
  return {{-750.0f + 300.0f * static_cast<float>(i), -330}, {270, 90}};
}
inline constexpr TextAt price_caption{{700, 400}, 36};
inline constexpr TextAt price{{700, 340}, 56};
// Buy for a car not owned, continue for an owned one, in one place.
inline constexpr Rect buy{{0, -450}, {360, 100}};
inline constexpr Rect next{{0, -450}, {360, 100}};
}  // namespace car_selection

// A chapter's level panel: five levels in a row, each with its border, and the start button.
namespace chapter_levels {
inline constexpr TextAt title{{0, 330}, 64};
constexpr Vec2 level(int i) {
  return {-640.0f + 320.0f * static_cast<float>(i), 40};
}
inline constexpr Vec2 border_size{284, 204};
inline constexpr Vec2 button_size{260, 180};
inline constexpr Vec2 look_size{240, 160};
inline constexpr float locked_font = 36;
inline constexpr float open_font = 40;
inline constexpr Rect start{{0, -300}, {420, 110}};
}  // namespace chapter_levels

// The shop over whichever panel is current: the cars at the left, the unlocks at the right.
namespace coin_shop {
inline constexpr Rect panel{{0, -40}, {1800, 960}};
inline constexpr TextAt title{{0, 420}, 64};
// Cars 1 to 5 (car 0 is always owned), from the top.
constexpr Rect car(int k) {
  return {{-520, 260.0f - 130.0f * static_cast<float>(k - 1)}, {600, 100}};
}
inline constexpr Rect remove_ads{{380, 260}, {700, 100}};
inline constexpr Rect unlock_everything{{380, 130}, {700, 100}};
inline constexpr Rect unlock_levels{{380, 0}, {700, 100}};
inline constexpr Rect unlock_cars{{380, -130}, {700, 100}};
inline constexpr TextAt info{{0, -300}, 36};
inline constexpr Rect close{{0, -420}, {300, 90}};
}  // namespace coin_shop

// The message over a panel when the coins do not reach.
namespace message_popup {
inline constexpr Rect panel{{0, 0}, {900, 420}};
inline constexpr TextAt text{{0, 80}, 52};
inline constexpr Rect ok{{0, -110}, {240, 90}};
}  // namespace message_popup

}  // namespace scenes::classic_layout
