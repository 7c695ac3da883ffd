// The rivals' difficulty on the classic main panel, a row above the sound sliders: EASY, NORMAL
// and HARD, with a bar under the one chosen.
#include "game/core/DifficultySetting.h"
#include "scenes/classic_layout.h"
#include "scenes/classic_pieces.h"

namespace scenes {

void build_classic_difficulty(World& w, SceneObject& panel, audio::SoundSource& click, float y) {
  namespace at = classic_layout::main_panel;
  label(w, panel, "Rivals Label", "RIVALS", at::row_caption(y));
  auto& setting = object(w, "Difficulty", &panel).add_component<DifficultySetting>();
  const char* kNames[3] = {"Easy", "Normal", "Hard"};
  for (int i = 0; i < 3; ++i) {
    const Rect choice = at::row_choice(i, y);
    auto& b = button(w, panel, kNames[i], game::difficulty_name(i), choice);
    bind(b.onClick, setting, "Choose", {engine::Value::integer(i)});
    click_sound(b, click);
    auto& bar = object(w, std::string(kNames[i]) + " Marker", &panel);
    auto& img = bar.add_component<ui::Image>();
    img.anchored_position = choice.at + at::choice_marker.at;
    img.size = at::choice_marker.size;
    img.color = {0.2f, 0.85f, 0.35f, 1};
    img.raycast_target = false;
    setting.markers.emplace_back(&bar);
  }
}

}  // namespace scenes
