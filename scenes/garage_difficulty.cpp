// The rivals' difficulty on its own row of the settings panel: EASY, NORMAL and HARD, with the
// marker under the one chosen.
#include "game/core/DifficultySetting.h"
#include "scenes/garage_parts.h"

namespace scenes::garage_scene {

void build_difficulty_setting(Garage& g, SceneObject& box_panel, float y) {
  World& w = g.w;
  namespace at = garage_layout::settings;
  caption(w, box_panel, "Rivals Caption", "RIVALS", at::row_caption(y));
  auto& setting = object(w, "Difficulty", &box_panel).add_component<DifficultySetting>();
  const char* kNames[3] = {"Easy", "Normal", "Hard"};
  for (int i = 0; i < 3; ++i) {
    const Rect choice = at::choice(i, y);
    auto& b = plain_button(w, box_panel, kNames[i], game::difficulty_name(i), choice);
    bind(b.onClick, setting, "Choose", {engine::Value::integer(i)});
    bind(b.onClick, g.sounds, "PlaySound", {engine::Value::text("ButtonClick")});
    setting.markers.emplace_back(&box(w, box_panel, std::string(kNames[i]) + " Marker",
                                      at::marker_under(choice), {0.2f, 0.85f, 0.35f, 1})
                                      .object());
  }
}

}  // namespace scenes::garage_scene
