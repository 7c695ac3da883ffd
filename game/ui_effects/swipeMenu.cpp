/*
 * Rebuilds the page positions from the children in every frame, then reads the pointer and eases
 * the bar and the item sizes. `scroll_pos` ties these together: a held pointer copies the bar into
 * it, paging sets it to a page's position, and after release the bar is drawn to the page whose
 * window holds it. The positions come first because SetScroll and the paging methods read them.
 */
#include "game/ui_effects/swipeMenu.h"

#include <algorithm>
#include <string>

#include "game/ui_effects/element_space.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/ui/widgets.h"

namespace fx = game::ui_effects;

namespace {

float blend(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// Null when the reference is empty or its object has no scrollbar, so callers must test the
// result.
ui::Scrollbar* swipeMenu::bar() const {
  auto* o = scrollbar.get();
  return o ? o->get_component<ui::Scrollbar>() : nullptr;
}

// Set as the control's own value setter would: the list's listeners hear of the change.
void swipeMenu::set_bar(ui::Scrollbar& b, float v) {
  b.slide(v);
}

// With three items the step is 0.5 and the middle window runs from 0.25 to 0.75, both ends left
// out.
bool swipeMenu::in_window(std::size_t i, float x) const {
  return pos[i] - step_ / 2 < x && x < pos[i] + step_ / 2;
}

void swipeMenu::on_frame() {
  // `items` and `pos` share their indices, so a child being destroyed is left out of both.
  std::vector<engine::SceneObject*> items;
  for (auto* c : object().children())
    if (!c->being_destroyed()) items.push_back(c);
  const std::size_t n = items.size();
  // With fewer than two items there are no steps between them: nothing to snap to.
  step_ = n >= 2 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
  pos.assign(n, 0.0f);
  // Five items give a step of 0.25 and the positions 0, 0.25, 0.5, 0.75 and 1.
  for (std::size_t i = 0; i < n; ++i) pos[i] = step_ * static_cast<float>(i);

  if (!OneTime) SetScroll();

  auto& input = world().input();
  bool pressed = false, released = false;
  engine::Vec2 down_at{0}, up_at{0};
  for (const auto& e : input.pointer_events()) {
    // Of several events in one frame, the first press and the last release count.
    if (e.kind == engine::PointerEvent::Kind::down && !pressed) {
      pressed = true;
      down_at = e.position;
    } else if (e.kind == engine::PointerEvent::Kind::up) {
      released = true;
      up_at = e.position;
    }
  }
  if (pressed) {
    startTime = static_cast<float>(time().time);
    startPos = engine::Vec3(down_at, 0);
  } else if (released) {
    endTime = static_cast<float>(time().time);
    endPos = engine::Vec3(up_at, 0);
    swipeDistance = glm::length(endPos - startPos);
    swipeTime = endTime - startTime;
    // The distance is taken over both axes, and maxTime must be set above its default of 0 for a
    // swipe to pass.
    if (swipeTime < maxTime && swipeDistance > minSwipeDist) SwipeFunc();
  }

  auto* b = bar();
  if (input.pointer_held()) {
    // Only a held pointer overwrites scroll_pos; after release it stays put, so a page chosen by a
    // swipe remains the target.
    if (b) scroll_pos = b->value;
  } else if (b && n >= 2) {
    // The window is picked by scroll_pos, not by the bar, so the bar can cross other pages on its
    // way. Each frame asks for a tenth of the remaining distance: from 0.2 towards 0.5 that is
    // 0.23, then 0.257.
    for (std::size_t i = 0; i < n; ++i)
      if (in_window(i, scroll_pos)) set_bar(*b, blend(b->value, pos[i], 0.1f));
  }

  if (IsLevelSelection || n < 2) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (!in_window(i, scroll_pos)) continue;
    engine::log("Current Selected Level" + std::to_string(i));
    for (std::size_t k = 0; k < n; ++k) {
      engine::Vec3 s = items[k]->local_scale();
      // An item at 0.8 that becomes the centred one goes to 0.82 in the first frame.
      float target = k == i ? 1.0f : 0.8f;
      items[k]->set_local_scale(engine::Vec3(blend(s.x, target, 0.1f), blend(s.y, target, 0.1f), 0));
    }
  }
}

void swipeMenu::SwipeFunc() {
  engine::Vec3 swipe = endPos - startPos;
  engine::log(fx::vector_text(swipe));
  // Dragging to the right brings in the previous item; a purely vertical swipe pages nothing.
  if (swipe.x > 0) {
    engine::log("left");
    MoveLeft();
  } else if (swipe.x < 0) {
    engine::log("Right");
    MoveRight();
  }
}

void swipeMenu::MoveRight() {
  if (pos.empty()) return;
  const int last = static_cast<int>(pos.size()) - 1;
  PosVal = std::clamp(PosVal, 0, last);  // items may have gone since the last page
  // With four items, index 3 goes on to 0.
  PosVal = PosVal < last ? PosVal + 1 : 0;
  scroll_pos = pos[PosVal];
}

void swipeMenu::MoveLeft() {
  if (pos.empty()) return;
  const int last = static_cast<int>(pos.size()) - 1;
  // PosVal is public and may lie outside the list, so it is brought into range before it is used
  // as an index.
  PosVal = std::clamp(PosVal, 0, last);
  PosVal = PosVal > 0 ? PosVal - 1 : last;
  scroll_pos = pos[PosVal];
}

void swipeMenu::SetScroll() {
  if (!IsLevelSelection) return;
  int levels = prefs::get_int("Levels", 0);
  engine::log(std::to_string(levels));
  if (levels < 4) return;
  auto* b = bar();
  // At least two items are needed, since pos[1] is read below.
  if (!b || pos.size() < 2) return;
  set_bar(*b, blend(b->value, pos[1], 0.1f));
  // Takes over the bar's new value so that the snapping in on_frame starts from where this step
  // left the bar.
  scroll_pos = b->value;
  if (b->value > pos[1]) OneTime = true;
}

ENGINE_REFLECT(swipeMenu) {
  t.field("scrollbar", &swipeMenu::scrollbar)
      .field("scroll_pos", &swipeMenu::scroll_pos)
      .field("pos", &swipeMenu::pos)
      .field("IsLevelSelection", &swipeMenu::IsLevelSelection)
      .field("OneTime", &swipeMenu::OneTime)
      .field("value", &swipeMenu::value)
      .field("PosVal", &swipeMenu::PosVal)
      .field("maxTime", &swipeMenu::maxTime)
      .field("minSwipeDist", &swipeMenu::minSwipeDist)
      .field("startTime", &swipeMenu::startTime)
      .field("endTime", &swipeMenu::endTime)
      .field("startPos", &swipeMenu::startPos)
      .field("endPos", &swipeMenu::endPos)
      .field("swipeDistance", &swipeMenu::swipeDistance)
      .field("swipeTime", &swipeMenu::swipeTime)
      .op("MoveRight", &swipeMenu::MoveRight)
      .op("MoveLeft", &swipeMenu::MoveLeft)
      .op("SetScroll", &swipeMenu::SetScroll);
}
