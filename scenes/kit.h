#pragma once
// Building blocks for scene builders: what a scene editor would let a designer place and
// wire. Content lives in the builders; behaviour stays in the components.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/engine/event.h"
#include "platform/engine/value.h"
#include "platform/engine/world.h"
#include "platform/ui/modal.h"
#include "platform/ui/widgets.h"
#include "scenes/screen_layout.h"

namespace scenes {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Binds an event to a registered operation of `target`, with fixed arguments, the way an
// editor binding names a target and an operation. An unknown operation is a scene-building
// mistake and stops the program with a message naming it.
void bind(engine::Event& event, engine::Component& target, std::string_view op,
          std::vector<engine::Value> args = {});

// The same for an object's own operations ("SetActive").
void bind(engine::Event& event, SceneObject& target, std::string_view op,
          std::vector<engine::Value> args = {});

SceneObject& object(World& w, std::string name, SceneObject* parent = nullptr, Vec3 position = Vec3(0));
SceneObject& canvas(World& w, std::string name, int sorting_order = 0);
// A panel: a full-canvas or sized image with children; `shown` is whether it starts active.
SceneObject& panel(World& w, SceneObject& parent, std::string name, bool shown, Vec2 size = Vec2(1920, 1080),
                   Vec2 at = Vec2(0));
ui::Label& label(World& w, SceneObject& parent, std::string name, std::string text, Vec2 at,
                 float font_size = 36);
// A button with a caption; bind its onClick with bind().
ui::Button& button(World& w, SceneObject& parent, std::string name, std::string caption, Vec2 at,
                   Vec2 size = Vec2(320, 90));
audio::SoundSource& sound(World& w, SceneObject& parent, std::string name, std::string clip);
// The same, placed by an entry of a layout table.
inline ui::Label& label(World& w, SceneObject& parent, std::string name, std::string text, const TextAt& t) {
  return label(w, parent, std::move(name), std::move(text), t.at, t.font);
}
inline ui::Label& label(World& w, SceneObject& parent, std::string name, std::string text, const TextBox& t) {
  auto& l = label(w, parent, std::move(name), std::move(text), t.at, t.font);
  l.size = t.size;
  return l;
}
inline ui::Button& button(World& w, SceneObject& parent, std::string name, std::string caption,
                          const Rect& r) {
  return button(w, parent, std::move(name), std::move(caption), r.at, r.size);
}
inline SceneObject& panel(World& w, SceneObject& parent, std::string name, bool shown, const Rect& r) {
  return panel(w, parent, std::move(name), shown, r.size, r.at);
}

// Pins a control placed on a screen of its canvas's reference shape to a point of the screen
// (ui::Widget::anchor): it stays where it is on a screen of that shape and keeps its distance
// from the point on any other.
void anchor_to(ui::Widget& widget, Vec2 anchor);
// The same for every control under `parent` that has no control above it: pins the controls
// in the outer thirds of the width to the left or right edge and the others to the middle,
// all at the height of `anchor_y` (0 the bottom edge, 1 the top edge).
void anchor_controls(SceneObject& parent, float anchor_y);
// Gives every label under `parent` an outline (ui::Outline), for text over the 3D view.
void outline_labels(SceneObject& parent);
// A key that presses the button while it is shown and not behind a pop-up ("escape": the back,
// close, pause or resume button of what is in front).
void key_shortcut(ui::Button& b, std::string key = "escape");
// Makes a panel a pop-up: while it is shown the screen behind it is dimmed by `dim` (0 for a
// panel that covers the screen itself) and takes no pointer or keys.
ui::Modal& popup(SceneObject& panel, float dim = 0.6f);

}  // namespace scenes
