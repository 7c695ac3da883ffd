/*
 * Works out where controls lie, whether they can be used and how player input changes their
 * values. Positions and sizes are gathered by walking up the object tree to the canvas, which
 * turns its units into screen pixels and back; hit tests compare both in canvas space. Input goes
 * through methods that clean the value, store it and then fire the event, so a handler reading the
 * control finds the new state. Text fields hand the editing itself to a temporary TextEdit and
 * copy the result back.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/ui/ratio_fitter.h"
#include "platform/ui/text_edit.h"

namespace ui {

namespace {

Vec2 flat_scale(const engine::SceneObject& o) {
  return {o.local_scale().x, o.local_scale().y};
}

bool holds_canvas(const engine::SceneObject& o) {
  return o.get_component<Canvas>() != nullptr;
}

}  // namespace

Vec2 Widget::canvas_center() const {
  return canvas_center(object().world().input().screen_size());
}

// A control's offset is in its parent's space: the parent's scale stretches it. The outermost
// control of a chain is placed from its anchor.
Vec2 Widget::canvas_center(Vec2 screen) const {
  // Each step up applies the parent's scale before adding the parent's offset, because a scale
  // stretches what is inside an object and not its own place. An offset of 10 in a parent at 100
  // with scale 2 ends at 10 * 2 + 100 = 120.
  Vec2 c = anchored_position;
  Vec2 outer_anchor = anchor;
  bool anchored = false;
  for (auto* p = object().parent(); p; p = p->parent()) {
    if (auto* canvas = p->get_component<Canvas>(); canvas && !anchored) {
      // Added once, at the nearest canvas, with the anchor of the outermost control below it. On a
      // visible area of 1920 by 1080 the anchor (1, 1) adds (960, 540), and the middle adds
      // nothing.
      c += (outer_anchor - Vec2(0.5f)) * canvas->visible_size(screen);
      anchored = true;
    }
    // A canvas's own object scale is left out here and in canvas_scale, so that centres and sizes
    // agree.
    if (!holds_canvas(*p)) c *= flat_scale(*p);
    if (auto* w = p->get_component<Widget>(); w && !anchored) {
      c += w->anchored_position;
      outer_anchor = w->anchor;
    } else if (w) {
      c += w->anchored_position;
    }
  }
  return c;
}

Vec2 Widget::canvas_scale(bool own) const {
  Vec2 s(1);
  for (const engine::SceneObject* o = own ? &object() : object().parent(); o && !holds_canvas(*o);
       o = o->parent())
    s *= flat_scale(*o);
  return s;
}

// A size of 160 by 60 with ratio 1 is too wide and becomes 60 by 60; with ratio 4 it is too tall
// and becomes 160 by 40. The comparison uses absolute sides, and copysign puts back the sign that
// a mirroring (negative) scale gave.
Vec2 Widget::canvas_size() const {
  Vec2 s = size * canvas_scale();
  const auto* fit = object().get_component<RatioFitter>();
  // Written as !(ratio > 0) so that a NaN is turned away too.
  if (!fit || !fit->enabled() || !(fit->aspectRatio > 0) || !std::isfinite(fit->aspectRatio)) return s;
  const float w = std::fabs(s.x), h = std::fabs(s.y);
  if (w <= 0 || h <= 0) return s;
  // Narrowed or lowered, never grown: the fitted rectangle stays inside the one laid out.
  if (w / h > fit->aspectRatio)
    s.x = std::copysign(h * fit->aspectRatio, s.x);
  else
    s.y = std::copysign(w / fit->aspectRatio, s.y);
  return s;
}

// Points on the edge count as inside. The half size is made positive, or a mirrored control could
// not be hit.
bool Widget::contains(Vec2 point) const {
  Vec2 d = glm::abs(point - canvas_center());
  Vec2 half = glm::abs(canvas_size()) * 0.5f;
  return d.x <= half.x && d.y <= half.y;
}

// A canvas group above the control that is not interactable locks it.
static bool groups_allow(const engine::SceneObject& obj) {
  // The walk starts at the control's own object and goes to the root: an interactable group close
  // by does not lift a lock further up, and a disabled group is passed over.
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    if (auto* g = o->get_component<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

bool Button::can_click() const {
  return is_active_and_enabled() && interactable && groups_allow(object());
}

bool Button::click() {
  if (!can_click()) return false;
  // Counted before the event, so handlers already see this click in the count.
  ++clicks;
  onClick.fire();
  return true;
}

float Slider::clamp(float v) const {
  // The limits are put in order first, since std::clamp needs low <= high; a slider set up with
  // minValue above maxValue still works.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::slide(float v) {
  v = clamp(v);
  // Compared after clamping: a slider already at its maximum of 1 and dragged to 1.5 fires
  // nothing. It also ends the recursion when a handler slides to the value just set.
  if (v == value) return;
  value = v;
  onValueChanged.fire(value);
}

void Slider::set_value_without_notify(float v) {
  value = clamp(v);
}

void Scrollbar::slide(float v) {
  v = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
  if (v == value) return;
  value = v;
  onValueChanged.fire(value);
}

// Starts from an empty text, so the entry replaces the old content but still passes the character
// filter and the limit. The end event fires even when the text stays the same.
void InputField::type(const std::string& entered) {
  TextEdit e{{}, 0, characterLimit};
  e.insert(entered);
  caretPosition = static_cast<int>(character_count(e.text));
  if (e.text != text) {
    text = std::move(e.text);
    onValueChanged.fire(text);
  }
  onEndEdit.fire(text);
}

template <class F>
bool InputField::edit(F&& change) {
  // The field counts its caret in characters and TextEdit in bytes, so it is converted on the way
  // in and back. A negative caret becomes 0 and one past the end lands at the end.
  TextEdit e{text, byte_offset(text, static_cast<std::size_t>(std::max(0, caretPosition))), characterLimit};
  const bool handled = change(e);
  // Must come before the move below, which empties e.text; it also lets change handlers see the
  // new caret.
  caretPosition = static_cast<int>(character_index(e.text, e.caret));
  if (e.text != text) {
    text = std::move(e.text);
    onValueChanged.fire(text);
  }
  return handled;
}

void InputField::insert(std::string_view typed) {
  edit([typed](TextEdit& e) { return e.insert(typed); });
}

// A caret move counts as handled but fires no change event, because the text is the same.
bool InputField::edit_key(std::string_view key) {
  return edit([key](TextEdit& e) { return e.key(key); });
}

void InputField::begin_edit() {
  editing = true;
  caretPosition = static_cast<int>(character_count(text));
}

void InputField::end_edit() {
  // Makes the end event fire once for each begin_edit, also when a handler calls end_edit again.
  if (!editing) return;
  editing = false;
  onEndEdit.fire(text);
}

bool InputField::can_edit() const {
  return is_active_and_enabled() && interactable && groups_allow(object());
}

namespace {

// Shares outside 0..1 (or not numbers) clear nothing; together they leave at least a tenth.
float share(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 0.45f) : 0.0f;
}

}  // namespace

// With clearTop 0.1 on a screen 1080 high, 972 pixels remain.
float Canvas::area_height(Vec2 screen) const {
  return screen.y * (1 - share(clearTop) - share(clearBottom));
}

// Screen y runs down, so a strip at the top pushes the centre down: 108 + 486 = 594 in that case.
Vec2 Canvas::area_centre(Vec2 screen) const {
  return Vec2(screen.x * 0.5f, screen.y * share(clearTop) + area_height(screen) * 0.5f);
}

// The smaller of the two ratios is taken so that the whole reference resolution fits. On a 2560 by
// 1080 screen, 1920 by 1080 gives min(1.33, 1) = 1, and visible_size is then 2560 by 1080.
float Canvas::scale_for(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  return std::min(screen.x / referenceResolution.x, area_height(screen) / referenceResolution.y);
}

Vec2 Canvas::visible_size(Vec2 screen) const {
  const float s = scale_for(screen);
  // A screen without area gives scale 0; the reference resolution stands in to avoid the division.
  return s > 0 ? Vec2(screen.x, area_height(screen)) / s : referenceResolution;
}

// On that 2560 by 1080 screen the top left pixel (0, 0) becomes (-1280, 540). With no usable scale
// every point maps to the centre.
Vec2 Canvas::screen_to_canvas(Vec2 screen, Vec2 screen_size) const {
  float s = scale_for(screen_size);
  if (s <= 0) return Vec2(0);
  Vec2 c = area_centre(screen_size);
  return Vec2(screen.x - c.x, c.y - screen.y) / s;
}

// Undoes screen_to_canvas while the scale is above 0; it only multiplies, so it needs no check.
Vec2 Canvas::canvas_to_screen(Vec2 point, Vec2 screen_size) const {
  float s = scale_for(screen_size);
  Vec2 c = area_centre(screen_size);
  return Vec2(c.x + point.x * s, c.y - point.y * s);
}

// The registered names are not always the members' own: size is registered as "sizeDelta".
ENGINE_REFLECT(Widget) {
  t.field("anchoredPosition", &Widget::anchored_position)
      .field("sizeDelta", &Widget::size)
      .field("color", &Widget::color)
      .field("raycastTarget", &Widget::raycast_target)
      .field("anchor", &Widget::anchor);
}
ENGINE_REFLECT(Label) {
  t.field("text", &Label::text).field("fontSize", &Label::font_size);
}
ENGINE_REFLECT(Image) {
  t.field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount);
}
// The click operation goes through can_click like a player's click, so a locked button ignores it.
ENGINE_REFLECT(Button) {
  t.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("clicks", &Button::clicks)
      .field("focused", &Button::focused)
      .op("SetInteractable", &Button::SetInteractable)
      .op("click", &Button::click);
}
ENGINE_REFLECT(Slider) {
  t.field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("onValueChanged", &Slider::onValueChanged);
}
ENGINE_REFLECT(Scrollbar) {
  t.field("value", &Scrollbar::value)
      .field("interactable", &Scrollbar::interactable)
      .field("onValueChanged", &Scrollbar::onValueChanged);
}
ENGINE_REFLECT(InputField) {
  t.field("text", &InputField::text)
      .field("characterLimit", &InputField::characterLimit)
      .field("interactable", &InputField::interactable)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit)
      .field("focused", &InputField::focused)
      .field("editing", &InputField::editing)
      .field("caretPosition", &InputField::caretPosition)
      .field("submitButton", &InputField::submitButton);
}
ENGINE_REFLECT(Outline) {
  t.field("effectColor", &Outline::effectColor).field("effectDistance", &Outline::effectDistance);
}
ENGINE_REFLECT(CanvasGroup) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
ENGINE_REFLECT(Canvas) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("clearTop", &Canvas::clearTop)
      .field("clearBottom", &Canvas::clearBottom);
}

}  // namespace ui
