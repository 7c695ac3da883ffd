/*
 * Turns the frame's pointer events into presses, drags and clicks, then hands over to the
 * navigation for the keys. A press picks one control from the draw list and holds it in pressed_
 * until the release, so moves reach that control even when the pointer has left it. The
 * navigation's focus relies on the same hit test to leave out covered controls.
 */
#include "platform/ui/interface.h"

#include <cmath>

#include "platform/ui/navigation.h"

namespace ui {

namespace {

// One blocking group anywhere above is enough; a group nearer the object cannot undo it.
bool blocked_by_group(const engine::SceneObject& obj) {
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    if (auto* g = o->get_component<CanvasGroup>(); g && g->enabled() && (!g->blocksRaycasts || g->alpha <= 0))
      return true;
  return false;
}

bool inside(const engine::SceneObject& obj, const engine::SceneObject& ancestor) {
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

Interface::Interface(engine::World& world)
    : world_(world), navigation_(std::make_unique<Navigation>(world, *this)) {
  world.add_hook(engine::Hook::interface, [this](engine::World& w) {
    handle_pointer(w);
    navigation_->handle();
  });
}

// Defined here, where Navigation is a complete type, as unique_ptr needs to delete it.
Interface::~Interface() = default;

Widget* Interface::hit(engine::Vec2 screen) const {
  return hit(draw_list(world_), screen);
}

Widget* Interface::hit(const DrawList& list, engine::Vec2 screen) const {
  const engine::Vec2 screen_size = world_.input().screen_size();
  // From the front back; a control that is skipped lets the pointer through to those behind it.
  for (std::size_t k = list.entries.size(); k-- > 0;) {
    Widget* w = list.entries[k].widget;
    if (!w->raycast_target || !list.live(k) || blocked_by_group(w->object())) continue;
    if (w->contains(list.entries[k].canvas->screen_to_canvas(screen, screen_size))) return w;
  }
  return nullptr;
}

bool Interface::reachable(const DrawList& list, const Widget& button) const {
  const Canvas* canvas = canvas_of(button.object());
  if (!canvas) return false;
  const engine::Vec2 size = world_.input().screen_size();
  const engine::Vec2 at = canvas->canvas_to_screen(button.canvas_center(), size);
  // Written as a negation so that a NaN position counts as off the screen.
  if (!(at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y)) return false;
  const Widget* h = hit(list, at);
  return h && inside(h->object(), button.object());
}

static void drag(Widget* w, engine::Vec2 screen, engine::World& world) {
  const Canvas* canvas = canvas_of(w->object());
  if (!canvas) return;
  engine::Vec2 p = canvas->screen_to_canvas(screen, world.input().screen_size());
  const float width = std::fabs(w->canvas_size().x);
  float left = w->canvas_center().x - width * 0.5f;
  // With left 100 and width 200, x 150 gives 0.25: a slider from 0 to 10 goes to 2.5.
  float t = width > 0 ? (p.x - left) / width : 0;
  t = std::fmin(1.0f, std::fmax(0.0f, t));
  if (auto* s = dynamic_cast<Slider*>(w); s && s->interactable)
    s->slide(s->minValue + t * (s->maxValue - s->minValue));
  if (auto* b = dynamic_cast<Scrollbar*>(w); b && b->interactable) b->slide(t);
}

void Interface::handle_pointer(engine::World& world) {
  for (const auto& e : world.input().pointer_events()) {
    switch (e.kind) {
      case engine::PointerEvent::Kind::down:
        pressed_ = hit(e.position);
        pressed_at_ = e.position;
        if (pressed_) drag(pressed_.get(), e.position, world);
        // Told of a press on nothing too, which takes the focus away.
        navigation_->pointer_down(pressed_.get());
        break;
      case engine::PointerEvent::Kind::move:
        if (pressed_) drag(pressed_.get(), e.position, world);
        break;
      case engine::PointerEvent::Kind::up: {
        Widget* under = hit(e.position);
        const float travel = glm::length(e.position - pressed_at_);
        // On a screen 1080 high, travel beyond 54 counts as a swipe.
        const bool swiped = travel > world.input().screen_size().y / 20;
        if (pressed_ && under == pressed_.get() && !swiped)
          if (auto* b = dynamic_cast<Button*>(under)) b->click();
        pressed_.reset();
        break;
      }
    }
  }
}

Interface& attach_interface(engine::World& world) {
  return world.service<Interface>();
}

}  // namespace ui
