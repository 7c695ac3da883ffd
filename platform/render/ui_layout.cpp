/*
 * Turns a world's interface into a flat list of drawing commands in screen pixels.
 * layout_interface walks the draw list and, for each visible widget, passes its group alpha and
 * screen rectangle to a Builder, which appends rectangles and text to the shared output. The order
 * of the commands is the paint order: frames go in before their fills, outlines before their text,
 * and the shade behind a pop-up before the pop-up itself.
 */
#include "platform/render/ui_layout.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using engine::Color;
using engine::Vec2;

// Groups multiply up the chain of parents, so 0.5 inside 0.5 gives 0.25. Disabled groups are
// skipped, but the walk goes on above them.
float group_alpha(const engine::SceneObject& obj) {
  float a = 1;
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    for (auto* g : o->get_components<ui::CanvasGroup>())
      if (g->enabled()) a *= std::clamp(g->alpha, 0.0f, 1.0f);
  return a;
}

// Darkens by k and fades by alpha separately, so a darker frame is no more see-through than its
// fill.
Color shade(Color c, float k, float alpha) {
  return {c.r * k, c.g * k, c.b * k, c.a * alpha};
}

// The turn of a control against its canvas: its object's rotation and those of the objects
// between it and the canvas.
engine::Quat canvas_turn(const engine::SceneObject& obj) {
  engine::Quat q(1, 0, 0, 0);
  for (const engine::SceneObject* o = &obj; o && !o->get_component<ui::Canvas>(); o = o->parent())
    q = o->local_rotation() * q;
  return q;
}

// w is the cosine of half the angle, and q and -q are the same turn, hence the fabs. Turns under
// about 0.16 degrees count as none and take the plain rectangle path.
bool is_turned(const engine::Quat& q) {
  return std::fabs(q.w) < 1 - 1e-6f;
}

// Appends to a vector owned by the caller, which must outlive it. scale_ turns canvas units into
// pixels for borders and text; the rectangles passed in are already in pixels.
class Builder {
 public:
  Builder(std::vector<UiCommand>& out, float scale) : out_(out), scale_(scale) {}

  // False when there is nothing to draw.
  bool rect(Vec2 min, Vec2 max, Color c) {
    if (c.a <= 0 || max.x <= min.x || max.y <= min.y) return false;
    out_.push_back({UiCommand::Kind::rect, min, max, c, {}, 0, false});
    return true;
  }
  // The rectangle `r`, its left part to `fill`, turned by `q` about its centre. The canvas is
  // seen face on, so a turn about x or y narrows it as it would a card. False as `rect`.
  bool turned_rect(const ScreenRect& r, float fill, const engine::Quat& q, Color c) {
    if (c.a <= 0) return false;
    const Vec2 centre = r.center(), half = (r.max - r.min) * 0.5f;
    // Measured from the centre of the whole rectangle, so a partly filled image turns about the
    // same point as a full one. With a width of 100 and a fill of 0.25, the part runs from -50 to
    // -25.
    const float left = -half.x, right = -half.x + 2 * half.x * fill;
    if (right <= left || half.y <= 0) return false;
    UiCommand cmd{UiCommand::Kind::rect, Vec2(0), Vec2(0), c, {}, 0, false};
    cmd.turned = true;
    // Canvas space is y up, the screen y down.
    const Vec2 local[4] = {{left, half.y}, {right, half.y}, {right, -half.y}, {left, -half.y}};
    for (int k = 0; k < 4; ++k) {
      engine::Vec3 p = q * engine::Vec3(local[k], 0);
      cmd.corners[static_cast<std::size_t>(k)] = centre + Vec2(p.x, -p.y);
    }
    // The box around the turned corners starts from a real corner; starting from zero would
    // stretch it to the screen's origin.
    cmd.min = cmd.max = cmd.corners[0];
    for (const Vec2& p : cmd.corners) {
      cmd.min = glm::min(cmd.min, p);
      cmd.max = glm::max(cmd.max, p);
    }
    out_.push_back(std::move(cmd));
    return true;
  }
  void framed(const ScreenRect& r, Color fill, Color frame) {
    // At least one pixel, or a scale of 0.1 would round the border away.
    float b = std::max(1.0f, std::round(3 * scale_));
    rect(r.min - Vec2(b), r.max + Vec2(b), frame);
    rect(r.min, r.max, fill);
  }
  // The keyboard focus: a frame standing off the button's own border, drawn as four bars.
  void ring(const ScreenRect& r, Color c) {
    float gap = std::max(2.0f, std::round(5 * scale_)), b = std::max(3.0f, std::round(7 * scale_));
    Vec2 lo = r.min - Vec2(gap), hi = r.max + Vec2(gap);
    // The top and bottom bars take the corners and the side bars stop between them, so a
    // translucent ring has no doubly painted patches.
    rect(Vec2(lo.x - b, lo.y - b), Vec2(hi.x + b, lo.y), c);
    rect(Vec2(lo.x - b, hi.y), Vec2(hi.x + b, hi.y + b), c);
    rect(Vec2(lo.x - b, lo.y), Vec2(lo.x, hi.y), c);
    rect(Vec2(hi.x, lo.y), Vec2(hi.x + b, hi.y), c);
  }
  void text(const ScreenRect& r, const std::string& s, float size, Color c, bool left, int caret = -1) {
    // A caret of -1 means none. An empty string with a caret still makes a command, so that an
    // empty field shows where typing goes.
    if ((s.empty() && caret < 0) || c.a <= 0 || size <= 0) return;
    out_.push_back({UiCommand::Kind::text, r.min, r.max, c, s, size * scale_, left});
    out_.back().caret = caret;
  }

  void outline(const ScreenRect& r, const std::string& s, float size, const ui::Outline& edge, float alpha) {
    const Vec2 d = edge.effectDistance * scale_;
    for (Vec2 dir : {Vec2(-1, -1), Vec2(0, -1), Vec2(1, -1), Vec2(-1, 0), Vec2(1, 0), Vec2(-1, 1), Vec2(0, 1),
                     Vec2(1, 1)}) {
      // Multiplied per component: a distance of (2, 1) at scale 2 shifts the copies by up to 4
      // pixels across and 2 down.
      const Vec2 by = dir * d;
      text(ScreenRect{r.min + by, r.max + by}, s, size, shade(edge.effectColor, 1, alpha), false);
    }
  }

  // The first cast that succeeds decides, so a type deriving from another one tested here would
  // have to come before it.
  void widget(const ui::Widget& w, const ScreenRect& r, float alpha) {
    Color c = w.color;
    if (auto* label = dynamic_cast<const ui::Label*>(&w)) {
      if (auto* edge = w.object().get_component<ui::Outline>(); edge && edge->enabled())
        outline(r, label->text, label->font_size, *edge, alpha * std::clamp(c.a, 0.0f, 1.0f));
      text(r, label->text, label->font_size, shade(c, 1, alpha), false);
    } else if (auto* button = dynamic_cast<const ui::Button*>(&w)) {
      // A locked button reads as greyed out, as the player expects.
      float k = button->can_click() ? 1.0f : 0.5f;
      framed(r, shade(c, k, alpha), shade(c, 0.45f * k, alpha));
      if (button->focused) ring(r, Color{1, 1, 1, alpha});
    } else if (auto* slider = dynamic_cast<const ui::Slider*>(&w)) {
      float span = slider->maxValue - slider->minValue;
      // An empty range gives 0 instead of a division by zero. A reversed range works too: from 10
      // to 0, a value of 2.5 gives 0.75.
      float t = span != 0 ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
      framed(r, shade(c, 0.25f, alpha * 0.8f), shade(c, 0.15f, alpha));
      Vec2 end(r.min.x + (r.max.x - r.min.x) * t, r.max.y);
      rect(r.min, end, shade(c, 1, alpha));
      if (slider->interactable) {
        // On a bar 20 pixels high the knob is 14 wide and stands out 2.8 above and below. It is
        // centred on the end of the fill, so at either limit half of it overhangs.
        float half = (r.max.y - r.min.y) * 0.35f;
        rect(Vec2(end.x - half, r.min.y - half * 0.4f), Vec2(end.x + half, r.max.y + half * 0.4f),
             Color{0.95f, 0.95f, 0.95f, alpha});
      }
    } else if (auto* bar = dynamic_cast<const ui::Scrollbar*>(&w)) {
      framed(r, shade(c, 0.25f, alpha * 0.8f), shade(c, 0.15f, alpha));
      Vec2 size = r.max - r.min;
      // The lower bound keeps the handle visible however small its share.
      float share = std::clamp(bar->handle_size, 0.05f, 1.0f);
      float t = std::clamp(bar->value, 0.0f, 1.0f);
      if (size.y > size.x) {  // vertical: 1 is the top
        // In a bar 200 high with a share of 0.25, the handle is 50 high and starts 0 below the top
        // at value 1, and 150 below at value 0.
        float h = size.y * share, top = r.min.y + (size.y - h) * (1 - t);
        rect(Vec2(r.min.x, top), Vec2(r.max.x, top + h), shade(c, 1, alpha));
      } else {
        float l = size.x * share, left = r.min.x + (size.x - l) * t;
        rect(Vec2(left, r.min.y), Vec2(left + l, r.max.y), shade(c, 1, alpha));
      }
    } else if (auto* field = dynamic_cast<const ui::InputField*>(&w)) {
      Color frame = field->editing ? Color{0.95f, 0.6f, 0.1f, alpha} : shade(c, 0.4f, alpha);
      framed(r, shade(c, 1, alpha), frame);
      if (field->focused && !field->editing) ring(r, Color{1, 1, 1, alpha});
      ScreenRect inner{r.min + Vec2(10 * scale_, 0), r.max - Vec2(10 * scale_, 0)};
      // The height is taken back to canvas units because text() multiplies by scale_ again: 60
      // pixels at scale 2 give 30 * 0.6 = 18 units, drawn at 36 pixels.
      float size = std::min(36.0f, (r.max.y - r.min.y) / std::max(scale_, 1e-3f) * 0.6f);
      // A negative position is raised to 0 while editing, since -1 would hide the caret.
      const int caret = field->editing ? std::max(0, field->caretPosition) : -1;
      text(inner, field->text, size, Color{0.1f, 0.1f, 0.12f, alpha}, true, caret);
    } else if (auto* image = dynamic_cast<const ui::Image*>(&w)) {
      float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
      const engine::Quat q = canvas_turn(w.object());
      const bool drawn =
          is_turned(q) ? turned_rect(r, fill, q, shade(c, 1, alpha))
                       : rect(r.min, Vec2(r.min.x + (r.max.x - r.min.x) * fill, r.max.y), shade(c, 1, alpha));
      if (drawn && !image->sprite.empty()) {
        // back() is this image's own rectangle only because drawn is true; otherwise it would be
        // an earlier command, or the list could be empty.
        out_.back().picture = image->sprite;
        out_.back().picture_u = fill;
      }
    }
    // A bare Widget only places its children.
  }

 private:
  std::vector<UiCommand>& out_;
  float scale_;
};

}  // namespace

std::optional<ScreenRect> screen_rect(const ui::Widget& w, Vec2 screen) {
  const ui::Canvas* canvas = ui::canvas_of(w.object());
  if (!canvas) return std::nullopt;
  float s = canvas->scale_for(screen);
  Vec2 centre = canvas->canvas_to_screen(w.canvas_center(screen), screen);
  // The absolute value keeps min below max for a control with a negative size.
  Vec2 half = glm::abs(w.canvas_size()) * (0.5f * s);
  return ScreenRect{centre - half, centre + half};
}

std::vector<UiCommand> layout_interface(const engine::World& world, Vec2 screen) {
  const ui::DrawList list = ui::draw_list(world);
  std::vector<UiCommand> out;
  auto draw = [&](const ui::DrawList::Entry& e) {
    float alpha = group_alpha(e.widget->object());
    if (alpha <= 0) return;
    auto r = screen_rect(*e.widget, screen);
    if (!r) return;
    // Text and borders grow and shrink with the control.
    float grown = std::fabs(e.widget->canvas_scale().y);
    // Only the vertical scale counts for text and borders: a control scaled by 1.5 on a canvas at
    // 2 gets 3.
    Builder(out, e.canvas->scale_for(screen) * grown).widget(*e.widget, *r, alpha);
  };
  // Behind a pop-up the screen is dimmed; what the pop-up keeps live is drawn again above the
  // shade, bright, as the control the player can still use.
  auto shade_behind = [&] {
    // Reads list.modal without a check, so both callers test it first.
    const float dim = std::clamp(list.modal->dim, 0.0f, 1.0f);
    if (dim > 0) out.push_back({UiCommand::Kind::rect, Vec2(0), screen, Color{0, 0, 0, dim}, {}, 0, false});
    for (std::size_t j = 0; j < list.modal_start; ++j)
      if (list.modal->keeps_live(list.entries[j].widget->object())) draw(list.entries[j]);
  };
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    // Placed just before the pop-up's first entry, so the shade covers what came earlier and
    // nothing of the pop-up.
    if (list.modal && i == list.modal_start) shade_behind();
    draw(list.entries[i]);
  }
  // When no entry follows modal_start the loop never reaches it, and the shade is added here.
  if (list.modal && list.modal_start == list.entries.size()) shade_behind();
  return out;
}

}  // namespace render
