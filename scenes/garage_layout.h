#pragma once
// Where the garage's controls sit on the 1920 x 1080 reference canvas (centre origin, y up),
// one table per panel, so a builder says what it places and this file says where.
#include "scenes/screen_layout.h"

namespace scenes::garage_layout {

using engine::Vec2;

namespace main_panel {
inline constexpr TextBox title{{-540, 230}, 110, {900, 150}};
inline constexpr TextBox subtitle{{-540, 140}, 36, {900, 60}};
inline constexpr Rect play{{-540, 10}, {520, 130}};
inline constexpr float play_font = 64;
inline constexpr Rect settings{{-540, -125}, {520, 90}};
inline constexpr Rect classic_menu{{-540, -230}, {520, 90}};
inline constexpr Rect more_games{{-672, -335}, {256, 90}};
inline constexpr Rect rate{{-408, -335}, {256, 90}};
inline constexpr Rect daily_reward{{700, -130}, {360, 90}};
inline constexpr float daily_reward_font = 34;
}  // namespace main_panel

// The car on show and its stats, beside every panel.
namespace car_stats {
inline constexpr Rect card{{720, 235}, {400, 190}};
inline constexpr TextBox name{{0, 60}, 40, {380, 56}};
inline constexpr TextBox caption{{0, 8}, 26, {380, 36}};
inline constexpr TextBox power{{-30, -45}, 60, {220, 76}};
inline constexpr TextBox unit{{120, -52}, 30, {100, 40}};
}  // namespace car_stats

namespace showroom {
inline constexpr TextBox title{{0, 290}, 60, {800, 80}};
inline constexpr Rect previous{{-440, 0}, {110, 160}};
inline constexpr Rect next{{440, 0}, {110, 160}};
inline constexpr Rect select{{0, -380}, {460, 120}};
// The price and buy button of a car not owned, where the select button of an owned one sits.
inline constexpr Rect buy_panel{{0, -380}, {760, 150}};
inline constexpr TextBox price_caption{{-200, 40}, 28, {300, 40}};
inline constexpr Rect coin_icon{{-320, -18}, {44, 44}};
inline constexpr TextBox price{{-170, -18}, 56, {260, 70}};
inline constexpr Rect buy{{210, 0}, {280, 110}};
}  // namespace showroom

// The modification column rests 850 units to the left, off screen, and slides in by 850 when
// the view opens; its pieces are placed where it rests.
namespace modification_column {
inline constexpr float shown_x = -760;
inline constexpr float home_x = shown_x - 850;
inline constexpr Rect column{{home_x, -60}, {380, 760}};
inline constexpr TextBox title{{home_x, 275}, 48, {360, 70}};
// The column's buttons from the top, one under the other.
constexpr Rect button(int i) {
  return {{home_x, 185 - 95 * static_cast<float>(i)}, {320, 80}};
}
inline constexpr Rect hint{{home_x, -385}, {360, 54}};
inline constexpr TextBox hint_text{{0, 0}, 26, {340, 44}};
inline constexpr Rect left_edge{{home_x - 196, -60}, {12, 760}};
// The tab at the screen's edge and the text button that open the column, and the two that
// close it.
inline constexpr Rect open_tab{{-925, -60}, {60, 360}};
inline constexpr float open_tab_font = 28;
inline constexpr Rect open_button{{-700, -380}, {320, 100}};
inline constexpr Rect close_tab{{-540, -60}, {60, 200}};
inline constexpr Rect done{{-760, -470}, {240, 64}};
}  // namespace modification_column

// What a purchase bought and the coins it left, over the showroom.
namespace purchase_notice {
inline constexpr Rect card{{0, 165}, {760, 170}};
inline constexpr TextBox title{{-180, 38}, 30, {340, 44}};
inline constexpr TextBox item{{-180, -22}, 50, {360, 66}};
inline constexpr TextBox balance_caption{{190, 38}, 30, {340, 44}};
inline constexpr TextBox balance{{190, -22}, 50, {340, 66}};
}  // namespace purchase_notice

// The modification panels: a content box left of the car with its title, the panel's choices,
// and its price over its buy button.
namespace modification_panel {
inline constexpr Rect content{{-520, -50}, {780, 760}};
inline constexpr TextBox title{{0, 320}, 56, {700, 80}};
// A choice of a two-column grid, from the top left, row by row.
constexpr Vec2 two_columns(int i, float top, float row) {
  return {i % 2 == 0 ? -180.0f : 180.0f, top - row * static_cast<float>(i / 2)};
}
}  // namespace modification_panel

namespace engine_panel {
inline constexpr TextBox hint{{0, 245}, 30, {700, 44}};
constexpr Rect level(int i) {
  return {modification_panel::two_columns(i, 150, 130), {320, 110}};
}
inline constexpr TextBox price_caption{{0, -110}, 30, {300, 44}};
inline constexpr TextBox price{{0, -170}, 60, {500, 80}};
inline constexpr Rect buy{{0, -300}, {420, 110}};
}  // namespace engine_panel

// Suspension and camber: two captioned sliders (front, rear), indicators beside them, and the
// set-up's price with its buy button.
namespace handling_panel {
inline constexpr float front_y = 200;
inline constexpr float rear_y = 60;
inline constexpr float slider_x = -110;
inline constexpr Vec2 slider_size{440, 36};
// A slider's caption sits 50 above it.
constexpr TextBox slider_caption(float y) {
  return {{slider_x, y + 50}, 30, {460, 44}};
}
inline constexpr Vec2 indicator_size{150, 150};
inline constexpr Vec2 needle_size{120, 14};
inline constexpr Vec2 suspension_indicator{250, 130};
inline constexpr Vec2 front_camber_indicator{250, 200};
inline constexpr Vec2 rear_camber_indicator{250, 40};
inline constexpr TextBox price_caption{{0, -170}, 30, {300, 44}};
inline constexpr TextBox price{{0, -225}, 56, {500, 76}};
inline constexpr Rect buy{{0, -320}, {420, 100}};
}  // namespace handling_panel

namespace rim_panel {
constexpr Rect rim(int i) {
  return {modification_panel::two_columns(i, 230, 110), {320, 90}};
}
inline constexpr TextBox price_caption{{0, -140}, 30, {300, 44}};
inline constexpr TextBox price{{0, -195}, 56, {500, 76}};
inline constexpr Rect buy{{0, -310}, {420, 100}};
}  // namespace rim_panel

namespace paint_panel {
// Swatches four to a row.
constexpr Rect swatch(int i) {
  return {{-255.0f + 170.0f * static_cast<float>(i % 4), 200.0f - 150.0f * static_cast<float>(i / 4)},
          {140, 120}};
}
inline constexpr TextBox price_caption{{0, -110}, 30, {300, 44}};
inline constexpr TextBox price{{0, -170}, 56, {500, 76}};
inline constexpr Rect buy{{0, -300}, {420, 100}};
}  // namespace paint_panel

namespace neon_panel {
constexpr Rect glow(int i) {
  return {{0, 230.0f - 110.0f * static_cast<float>(i)}, {420, 90}};
}
}  // namespace neon_panel

// Balance, free coins and the back/exit button, over every panel. The advert banner takes the
// top 95 units, so the bar sits just under it.
namespace top_bar {
inline constexpr Rect bar{{0, 395}, {1920, 100}};
inline constexpr Rect back{{-870, 0}, {130, 80}};
inline constexpr TextBox title{{-560, 0}, 34, {460, 60}};
inline constexpr Rect coin_icon{{560, 0}, {54, 54}};
inline constexpr TextBox coins{{730, 0}, 46, {260, 70}};
inline constexpr Rect free_coins{{270, 0}, {300, 76}};
inline constexpr float free_coins_font = 32;
}  // namespace top_bar

// The settings box: a row per setting, a caption at the left and its choices beside it, each
// choice with the marker under it that shows it is the one chosen.
namespace settings {
inline constexpr Rect box{{0, -45}, {1400, 800}};
inline constexpr Rect close{{640, 340}, {80, 80}};
inline constexpr TextBox title{{0, 330}, 64, {1200, 90}};
inline constexpr float graphics_y = 240;
inline constexpr float steering_y = 100;
inline constexpr float rivals_y = -20;
constexpr TextBox row_caption(float y) {
  return {{-520, y}, 36, {300, 50}};
}
// Choice i of a row, from the left.
constexpr Rect choice(int i, float y) {
  return {{-240.0f + 270.0f * static_cast<float>(i), y}, {250, 80}};
}
// A marker sits this far under its choice, a little narrower than it.
inline constexpr Vec2 marker_offset{0, -56};
inline constexpr float marker_inset = 20;
inline constexpr float marker_height = 12;
constexpr Rect marker_under(const Rect& choice) {
  return {choice.at + marker_offset, {choice.size.x - marker_inset, marker_height}};
}
// The best-run switch, at the end of the steering row.
inline constexpr Rect best_run{{440, steering_y}, {330, 80}};
inline constexpr float volume_y = -125;
inline constexpr float music_y = -195;
inline constexpr float effects_y = -265;
inline constexpr float slider_x = 60;
inline constexpr Vec2 slider_size{700, 40};
inline constexpr Rect save{{0, -340}, {380, 90}};
}  // namespace settings

// The message panels over the garage: a title, a line of text and their buttons.
namespace message {
inline constexpr Vec2 size{900, 460};
constexpr TextBox title(Vec2 panel) {
  return {{0, panel.y / 2 - 80}, 56, {panel.x - 60, 80}};
}
constexpr TextBox text(Vec2 panel) {
  return {{0, 20}, 34, {panel.x - 80, 120}};
}
// Two buttons side by side, or one in the middle.
inline constexpr Rect left_button{{-190, -140}, {300, 100}};
inline constexpr Rect right_button{{190, -140}, {300, 100}};
inline constexpr Rect collect{{0, -140}, {320, 100}};
// The coins message's two lines: the click's coins and the advert's.
inline constexpr Rect click_line{{0, 45}, {820, 60}};
inline constexpr TextBox advert_amount{{-250, -30}, 40, {200, 60}};
inline constexpr TextBox advert_text{{110, -30}, 34, {520, 60}};
}  // namespace message

namespace name_prompt {
inline constexpr Vec2 size{1000, 520};
inline constexpr Rect field{{0, 30}, {760, 100}};
inline constexpr Rect accept{{-190, -160}, {340, 100}};
inline constexpr Rect later{{190, -160}, {300, 100}};
}  // namespace name_prompt

namespace loading {
inline constexpr TextBox mine_text{{0, 0}, 72, {800, 100}};
inline constexpr TextBox title{{0, 80}, 72, {800, 100}};
inline constexpr Rect bar{{0, -40}, {1000, 44}};
inline constexpr TextBox percent{{0, -120}, 40, {300, 60}};
}  // namespace loading

// The coins an online reward paid, and the captions the garage adds to the online pieces.
namespace online {
inline constexpr Rect reward_panel{{0, 0}, {760, 420}};
inline constexpr TextBox reward_title{{0, 120}, 48, {700, 70}};
inline constexpr TextBox reward_amount{{0, 20}, 72, {700, 100}};
inline constexpr TextBox reward_unit{{0, -60}, 36, {700, 50}};
inline constexpr Rect reward_ok{{0, -150}, {260, 90}};
inline constexpr Vec2 gifts_clock{330, -330};
inline constexpr TextBox gifts_caption{{0, 140}, 34, {600, 50}};
inline constexpr TextBox day_pays{{0, 100}, 30, {200, 44}};
}  // namespace online

// The environment choice and the level lists, covering the screen below the top bar, which
// stays in reach for the back button.
namespace levels {
inline constexpr float top_bar_bottom = top_bar::bar.at.y - top_bar::bar.size.y / 2;
inline constexpr Rect below_top_bar{{0, (top_bar_bottom - 540) / 2}, {1920, 540 + top_bar_bottom}};
inline constexpr TextBox title{{0, 377}, 72, {1200, 100}};
inline constexpr TextBox hint{{0, 307}, 32, {1200, 50}};
// A city's five level buttons in a row, with the number, the race's kind, the best result and
// the lock on each.
constexpr Rect level(int i) {
  return {{-680.0f + 340.0f * static_cast<float>(i), 37}, {300, 340}};
}
inline constexpr TextBox number{{0, 70}, 120, {280, 150}};
inline constexpr TextBox kind{{0, -60}, 26, {280, 40}};
inline constexpr Vec2 best{0, -106};
inline constexpr float best_width = 280;
inline constexpr Rect lock{{0, -125}, {280, 70}};
inline constexpr TextBox lock_text{{0, 0}, 34, {260, 56}};
// The best result's two lines under the place it is put.
inline constexpr float best_place_font = 26, best_place_height = 34;
inline constexpr float best_lap_font = 24, best_lap_height = 32;
inline constexpr Vec2 best_lap_below{0, -28};
}  // namespace levels

// Winter and Desert on a small level map: two big buttons and the points between them.
namespace downloads {
inline constexpr Vec2 map{1400, 600};
constexpr Rect environment(float x) {
  return {{x, -13}, {520, 330}};
}
inline constexpr float winter_x = -420, desert_x = 420;
inline constexpr float environment_font = 48;
inline constexpr TextBox download_note{{0, -130}, 24, {480, 36}};
inline constexpr Vec2 best{0, 128};
inline constexpr float best_width = 480;
constexpr Rect map_point(int k) {
  return {{-420.0f + 210.0f * static_cast<float>(k), 227}, {18, 18}};
}
inline constexpr Rect marker{{-420, 227}, {60, 60}};
inline constexpr TextBox marker_text{{0, 0}, 20, {60, 60}};
}  // namespace downloads

// The environment carousel: the card in the middle at full size, its neighbours at the sides.
namespace environments {
inline constexpr TextBox title{{0, 377}, 72, {1400, 100}};
inline constexpr float spacing = 520;
inline constexpr Vec2 items{0, 7};
inline constexpr Rect scrollbar{{0, -390}, {900, 22}};
constexpr Rect card(int i) {
  return {{spacing * static_cast<float>(i), 0}, {420, 540}};
}
inline constexpr float card_font = 48;
inline constexpr Rect previous{{-860, 7}, {110, 160}};
inline constexpr Rect next{{860, 7}, {110, 160}};
}  // namespace environments

}  // namespace scenes::garage_layout
