#include "platform/ui/interface.h"

#include <cmath>

namespace ui {

namespace {

Canvas* canvas_of(const engine::SceneObject& obj) {
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    if (auto* c = o->get_component<Canvas>()) return c;
  return nullptr;
}

bool blocked_by_group(const engine::SceneObject& obj) {
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    if (auto* g = o->get_component<CanvasGroup>(); g && g->enabled() && (!g->blocksRaycasts || g->alpha <= 0))
      return true;
  return false;
}

// Depth-first order of the hierarchy: later means drawn on top.
void collect(engine::SceneObject& o, std::vector<Widget*>& out) {
  if (!o.active_in_hierarchy() || o.being_destroyed()) return;
  for (auto* w : o.get_components<Widget>())
    if (w->enabled() && w->raycast_target) out.push_back(w);
  for (auto* ch : o.children()) collect(*ch, out);
}

}  // namespace

Interface::Interface(engine::World& world) : world_(world) {
  world.add_hook(engine::Phase::input, [this](engine::World& w) { handle_pointer(w); });
}

Widget* Interface::hit(engine::Vec2 screen) const {
  std::vector<Widget*> all;
  for (auto* root : world_.roots()) collect(*root, all);
  Widget* best = nullptr;
  int best_order = 0;
  std::size_t best_pos = 0;
  for (std::size_t k = 0; k < all.size(); ++k) {
    Widget* w = all[k];
    Canvas* canvas = canvas_of(w->object());
    if (!canvas || blocked_by_group(w->object())) continue;
    engine::Vec2 p = canvas->screen_to_canvas(screen, world_.input().screen_size());
    if (!w->contains(p)) continue;
    if (!best || canvas->sortingOrder > best_order || (canvas->sortingOrder == best_order && k > best_pos)) {
      best = w;
      best_order = canvas->sortingOrder;
      best_pos = k;
    }
  }
  return best;
}

static void drag(Widget* w, engine::Vec2 screen, engine::World& world) {
  Canvas* canvas = nullptr;
  for (auto* o = &w->object(); o && !canvas; o = o->parent()) canvas = o->get_component<Canvas>();
  if (!canvas) return;
  engine::Vec2 p = canvas->screen_to_canvas(screen, world.input().screen_size());
  const float width = std::fabs(w->canvas_size().x);
  float left = w->canvas_center().x - width * 0.5f;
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
        if (auto* f = dynamic_cast<InputField*>(pressed_.get())) f->focused = f->interactable;
        break;
      case engine::PointerEvent::Kind::move:
        if (pressed_) drag(pressed_.get(), e.position, world);
        break;
      case engine::PointerEvent::Kind::up: {
        Widget* under = hit(e.position);
        const float travel = glm::length(e.position - pressed_at_);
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
