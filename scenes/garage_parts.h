#pragma once
// The pieces of the garage scene, each in its own file: the showroom room with its cars and
// camera rig, the main panel, the showroom and modification panels, the environment and level
// lists, and the settings with the message panels and overlays.
#include <string>
#include <utility>
#include <vector>

#include "game/garage/CanvasManager.h"
#include "game/garage/LevelBest.h"
#include "game/garage/SoundManager.h"
#include "game/garage/UiCustumization.h"
#include "scenes/garage_layout.h"
#include "scenes/kit.h"
#include "scenes/screen_layout.h"

namespace scenes::garage_scene {

// Layout on the 1920 x 1080 reference canvas (centre origin, y up), garage_layout.h's: the
// garage's own bar sits just under the advert banner.
inline constexpr float kTopBarY = garage_layout::top_bar::bar.at.y;

struct Garage {
  World& w;
  CanvasManager& cm;
  UiCustumization& tuning;
  SoundManager& sounds;
  SceneObject* canvas = nullptr;   // the menu's panels
  SceneObject* overlay = nullptr;  // message panels and the loading overlay, above the menu
  std::vector<SceneObject*> neon;  // the neon glows under the showroom cars
  SceneObject* back = nullptr;     // the top bar's back/exit button, which pop-ups may keep live
};

// The showroom's floor, turntable top, backdrop and lamps, the table's top at that height.
void build_stage(World& w, SceneObject& room, float table_top);

// Whole coins as the garage shows prices ("1,500"; 0 as empty text).
std::string ui_coins(int amount);

// Styled controls.
ui::Button& big_button(World& w, SceneObject& parent, std::string name, std::string caption, Vec2 at,
                       Vec2 size = Vec2(440, 100));
ui::Button& plain_button(World& w, SceneObject& parent, std::string name, std::string caption, Vec2 at,
                         Vec2 size = Vec2(300, 90));
ui::Label& caption(World& w, SceneObject& parent, std::string name, std::string text, Vec2 at,
                   float font_size, Vec2 size);
ui::Image& box(World& w, SceneObject& parent, std::string name, Vec2 at, Vec2 size, engine::Color color);
SceneObject& see_through_panel(World& w, SceneObject& parent, std::string name, bool shown);
ui::Slider& slider(World& w, SceneObject& parent, std::string name, Vec2 at, float lo, float hi, float value);

// The same, placed by an entry of a layout table.
inline ui::Button& big_button(World& w, SceneObject& parent, std::string name, std::string text,
                              const Rect& r) {
  return big_button(w, parent, std::move(name), std::move(text), r.at, r.size);
}
inline ui::Button& plain_button(World& w, SceneObject& parent, std::string name, std::string text,
                                const Rect& r) {
  return plain_button(w, parent, std::move(name), std::move(text), r.at, r.size);
}
inline ui::Label& caption(World& w, SceneObject& parent, std::string name, std::string text,
                          const TextBox& t) {
  return caption(w, parent, std::move(name), std::move(text), t.at, t.font, t.size);
}
inline ui::Image& box(World& w, SceneObject& parent, std::string name, const Rect& r, engine::Color color) {
  return box(w, parent, std::move(name), r.at, r.size, color);
}

// A slider's change calls `op` of `target` with the slider itself, as an editor binding passes
// the slider object.
void bind_slider(ui::Slider& slider, engine::Component& target, std::string_view op);
// The button of that name on the main panel (made before the panels it opens).
ui::Button& main_button(Garage& g, std::string_view name);

// The room, the turntable with the six cars, the neon glows and the camera rig.
void build_room(Garage& g);
void build_main_panel(Garage& g);
void build_showroom(Garage& g);
void build_modification_panels(Garage& g);
void build_levels(Garage& g);
// The player's best in `level` of `scene` on its button `b`, two lines from `at` down.
LevelBest& add_level_best(Garage& g, ui::Button& b, const std::string& scene, int level, Vec2 at,
                          float width);
void build_settings(Garage& g);
// The rivals' difficulty, a row at height `y` of the settings panel `box_panel`.
void build_difficulty_setting(Garage& g, SceneObject& box_panel, float y);
// The best-run car's switch, on the settings panel `box_panel`.
void build_best_run_setting(Garage& g, SceneObject& box_panel);
void build_messages(Garage& g);
// The interface effects over the finished panels (last).
void place_effects(Garage& g);

}  // namespace scenes::garage_scene
