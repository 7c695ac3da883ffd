/*
 * Supplies the building blocks the scenes are assembled from: objects, canvases, widgets, sounds
 * and popups, plus the bindings that connect events to operations. Both bind overloads end in
 * bind_op, which finds the operation by name in the target's type information. The layout helpers
 * work on widgets that are already placed and parented, since they walk up to the canvas for its
 * reference size. They change the anchor while keeping the widget where it was.
 */
#include "scenes/kit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/ui/key_shortcut.h"

namespace scenes {

namespace {

// A binding calls the operation through the registry, as an editor binding would by name.
void bind_op(engine::Event& event, const engine::Living& target, void* self, const engine::TypeInfo& type,
             std::string_view op, std::string label, std::vector<engine::Value> args) {
  // The name is looked up once, while the scene is built, so a misspelt operation stops the build
  // instead of failing at the first press.
  const engine::OpInfo* info = type.find_op(op);
  if (!info) {
    std::fprintf(stderr, "scene build: %s has no operation \"%.*s\" to bind\n", type.name.c_str(),
                 static_cast<int>(op.size()), op.data());
    std::abort();
  }
  // The arguments are stored in the binding, so every firing passes the same values. A failing
  // call is logged under the label and does not stop the program.
  event.bind(target, label, [self, info, args = std::move(args), label] {
    std::string error;
    info->call(self, args, &error);
    if (!error.empty()) engine::log_error(label + ": " + error, "event binding");
  });
}

}  // namespace

void bind(engine::Event& event, engine::Component& target, std::string_view op,
          std::vector<engine::Value> args) {
  bind_op(event, target, &target, target.type_info(), op, target.type_info().name + "." + std::string(op),
          std::move(args));
}

// The label uses the object's own name where the component overload uses the type name, so log
// lines tell objects apart.
void bind(engine::Event& event, SceneObject& target, std::string_view op, std::vector<engine::Value> args) {
  bind_op(event, target, &target, SceneObject::static_type(), op, target.name() + "." + std::string(op),
          std::move(args));
}

// The position is local, so it is relative to the parent when there is one.
SceneObject& object(World& w, std::string name, SceneObject* parent, Vec3 position) {
  auto& o = w.create_object(std::move(name), parent);
  o.set_local_position(position);
  return o;
}

SceneObject& canvas(World& w, std::string name, int sorting_order) {
  auto& o = w.create_object(std::move(name));
  o.add_component<ui::Canvas>().sortingOrder = sorting_order;
  return o;
}

SceneObject& panel(World& w, SceneObject& parent, std::string name, bool shown, Vec2 size, Vec2 at) {
  auto& o = w.create_object(std::move(name), &parent);
  auto& img = o.add_component<ui::Image>();
  img.size = size;
  img.anchored_position = at;
  img.color = {0.05f, 0.07f, 0.1f, 0.85f};
  o.set_active(shown);
  return o;
}

ui::Label& label(World& w, SceneObject& parent, std::string name, std::string text, Vec2 at,
                 float font_size) {
  auto& o = w.create_object(std::move(name), &parent);
  auto& l = o.add_component<ui::Label>();
  l.text = std::move(text);
  l.anchored_position = at;
  l.font_size = font_size;
  // The height follows the font, so size 34 gives 51. Callers that need another box overwrite the
  // size afterwards.
  l.size = Vec2(600, font_size * 1.5f);
  return l;
}

ui::Button& button(World& w, SceneObject& parent, std::string name, std::string caption, Vec2 at, Vec2 size) {
  auto& o = w.create_object(std::move(name), &parent);
  auto& b = o.add_component<ui::Button>();
  b.anchored_position = at;
  b.size = size;
  b.color = {0.95f, 0.6f, 0.1f, 1};
  // The child has to be called "Text", because big_button finds the label by that name to change
  // its font. It gets the button's full size.
  auto& text = label(w, o, "Text", std::move(caption), Vec2(0), 32);
  text.size = size;
  return b;
}

audio::SoundSource& sound(World& w, SceneObject& parent, std::string name, std::string clip) {
  auto& o = w.create_object(std::move(name), &parent);
  auto& s = o.add_component<audio::SoundSource>();
  s.clip = std::move(clip);
  return s;
}

void key_shortcut(ui::Button& b, std::string key) {
  b.object().add_component<ui::KeyShortcut>().key = std::move(key);
}

// Returns the Modal so that the caller can add objects to keep_live.
ui::Modal& popup(SceneObject& panel, float dim) {
  auto& m = panel.add_component<ui::Modal>();
  m.dim = dim;
  return m;
}

namespace {

// The nearest canvas above the widget wins; without one, 1920 by 1080 is assumed.
Vec2 reference_of(const ui::Widget& widget) {
  for (SceneObject* o = widget.object().parent(); o; o = o->parent())
    if (auto* c = o->get_component<ui::Canvas>()) return c->referenceResolution;
  return Vec2(1920, 1080);
}

}  // namespace

// Shifts the offset by as much as the anchor moves, so the widget stays put at the reference size.
// On a 1920 wide canvas, x = 100 from anchor 0.5 becomes -860 from anchor 1, and both mean 1060.
// The position must be changed first, while the old anchor is still there to read.
void anchor_to(ui::Widget& widget, Vec2 anchor) {
  widget.anchored_position -= (anchor - widget.anchor) * reference_of(widget);
  widget.anchor = anchor;
}

void anchor_controls(SceneObject& parent, float anchor_y) {
  for (SceneObject* child : parent.children()) {
    auto* w = child->get_component<ui::Widget>();
    // An object without a widget is only a group, so its children are anchored instead. Children
    // of a widget are left alone, as their parent is what gets anchored.
    if (!w) {
      anchor_controls(*child, anchor_y);
      continue;
    }
    const Vec2 reference = reference_of(*w);
    // Splits the canvas into thirds around its middle. At 1920 wide the limit is 320: x = -400
    // goes to the left edge, 100 stays centred and 500 goes to the right edge. Exactly 320 stays
    // centred.
    const float x = w->canvas_center(reference).x, third = reference.x / 6;
    anchor_to(*w, Vec2(x < -third ? 0.0f : x > third ? 1.0f : 0.5f, anchor_y));
  }
}

// Reaches labels at any depth below the parent, but not one on the parent itself. Labels already
// outlined are skipped, so a second call adds nothing.
void outline_labels(SceneObject& parent) {
  for (SceneObject* child : parent.children()) {
    if (child->get_component<ui::Label>() && !child->get_component<ui::Outline>())
      child->add_component<ui::Outline>();
    outline_labels(*child);
  }
}

}  // namespace scenes
