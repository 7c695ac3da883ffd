// The best-run switch on the steering row of the settings panel.
#include "game/garage/BestRunSetting.h"
#include "scenes/garage_parts.h"

namespace scenes::garage_scene {

void build_best_run_setting(Garage& g, SceneObject& box_panel) {
  World& w = g.w;
  const Rect& at = garage_layout::settings::best_run;
  auto& b = plain_button(w, box_panel, "Best Run", "", at);
  auto& setting = b.object().add_component<BestRunSetting>();
  // The button is built with an empty caption; its "Text" child must exist, as the lookup is
  // dereferenced unchecked.
  setting.txt = b.object().child("Text")->get_component<ui::Label>();
  // The marker is a child of the panel, not of the button, so its place is worked out from the
  // same rectangle.
  setting.marker = &box(w, box_panel, "Best Run Marker", garage_layout::settings::marker_under(at),
                        {0.2f, 0.85f, 0.35f, 1})
                        .object();
  // The handler is bound by name, so this string must match the component's method.
  bind(b.onClick, setting, "Toggle");
  bind(b.onClick, g.sounds, "PlaySound", {engine::Value::text("ButtonClick")});
}

}  // namespace scenes::garage_scene
