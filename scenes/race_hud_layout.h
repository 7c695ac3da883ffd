#pragma once
// Where the race screen's controls and texts sit on the 1920 x 1080 reference canvas (centre
// origin, y up), and the panels over the race, so a builder says what it places and this file
// says where. Each control keeps to its corner at any screen shape: the builders pin them.
#include "scenes/screen_layout.h"

namespace scenes::race_hud_layout {

using engine::Vec2;

namespace hud {
// The level HUD's column of counters or places down the left edge, a row every 100 pixels from
// the top: each row a value with its caption just above it.
constexpr Vec2 column_row(int row) {
  return {-760, 330 - 100 * static_cast<float>(row)};
}
inline constexpr float counter_font = 44;
inline constexpr TextAt counter_caption{{0, 40}, 26};  // from its value
// The level's clock, at the top in the middle, with its caption like a counter's.
inline constexpr Vec2 timer{0, 470};
// A lap race's line that says who leads, on a dark band under the clock.
inline constexpr Rect lap_lead_band{{0, 395}, {900, 62}};
inline constexpr TextBox lap_lead{{0, 0}, 42, {880, 62}};
// At the head of the column, where a distance race shows the player's place.
inline constexpr TextAt position{column_row(0), counter_font};
inline constexpr TextAt place_caption{{-840, 515}, 26};
inline constexpr TextBox place{{-840, 462}, 64, {240, 80}};
// The lap, beside the place, or in its stead in a race alone.
inline constexpr TextBox lap{{-560, 462}, 48, {360, 72}};
inline constexpr TextBox lap_alone{{-760, 462}, 48, {600, 72}};
// The race's goal, on a band of its own between the lead line and WRONG WAY.
inline constexpr Rect goal_band{{0, 300}, {900, 70}};
inline constexpr TextBox goal{{0, 0}, 44, {880, 70}};
inline constexpr Rect wrong_way_band{{0, 170}, {760, 150}};
inline constexpr TextBox wrong_way{{0, 0}, 104, {740, 150}};
inline constexpr Rect minimap{{630, 380}, {340, 260}};
inline constexpr float minimap_edge = 4;
inline constexpr Rect pause_button{{880, 470}, {110, 110}};
inline constexpr Rect gas_pedal{{820, -400}, {160, 220}};
inline constexpr TextAt gas_caption{{0, 0}, 40};
inline constexpr Rect nitro_bar{{560, -470}, {420, 36}};
inline constexpr Rect nitro_button{{600, -380}, {200, 90}};
inline constexpr TextAt steering_mode{{-740, -495}, 28};
// The best run's gap at the lap line, under the minimap.
inline constexpr TextBox best_run_gap{{630, 205}, 42, {520, 60}};
inline constexpr TextBox replay_banner{{0, -420}, 56, {500, 80}};
}  // namespace hud

// The speed, on the chase camera's canvas.
namespace chase_hud {
inline constexpr TextAt speed{{-800, -360}, 72};
inline constexpr TextAt speed_unit{{-800, -415}, 28};
}  // namespace chase_hud

// The result table of the complete and fail panels: a caption row, then a row per car.
namespace result_table {
inline constexpr Vec2 area{900, 400};
inline constexpr float caption_y = 140;
inline constexpr float caption_font = 26;
inline constexpr float caption_height = 40;
inline constexpr float row_font = 40;
inline constexpr float row_height = 55;
constexpr float row_y(int i) {
  return 85 - 55 * static_cast<float>(i);
}
// The place, car and detail columns: their middle and width.
inline constexpr Vec2 place_column{-320, 180};
inline constexpr Vec2 car_column{-40, 340};
inline constexpr Vec2 detail_column{290, 320};
inline constexpr TextBox time{{0, -150}, 40, {900, 60}};
}  // namespace result_table

namespace panels {
inline constexpr Vec2 button_size{320, 90};
inline constexpr TextAt result_title{{0, 340}, 72};
inline constexpr TextAt reward{{0, 240}, 56};
inline constexpr TextAt reward_caption{{0, 195}, 26};
inline constexpr Rect continue_button{{220, -250}, button_size};
inline constexpr Rect double_reward{{-220, -250}, button_size};
inline constexpr Rect retry{{-360, -250}, button_size};
inline constexpr Rect skip{{0, -250}, button_size};
inline constexpr Rect fail_home{{360, -250}, button_size};
inline constexpr TextAt pause_title{{0, 300}, 72};
inline constexpr Rect resume{{0, 0}, button_size};
inline constexpr Rect restart{{-360, -200}, button_size};
inline constexpr Rect pause_home{{360, -200}, button_size};
inline constexpr TextAt loading{{0, 0}, 64};
}  // namespace panels

}  // namespace scenes::race_hud_layout
