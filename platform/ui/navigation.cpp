#include "platform/ui/navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/interface.h"
#include "platform/ui/key_shortcut.h"

namespace ui {

namespace {

using engine::Vec2;

bool is_press_key(const std::string& k) {
  return k == "return" || k == "keypad enter" || k == "space";
}

// Every key the interface answers to; the rest are the game's.
const char* const kKeys[] = {"escape", "return", "keypad enter", "space", "tab",
                             "up",     "down",   "left",         "right"};

}  // namespace

Vec2 arrow_direction(const std::string& key) {
  if (key == "up") return Vec2(0, -1);
  if (key == "down") return Vec2(0, 1);
  if (key == "left") return Vec2(-1, 0);
  if (key == "right") return Vec2(1, 0);
  return Vec2(0);
}

int nearest_ahead(Vec2 from, Vec2 dir, const std::vector<Vec2>& centres) {
  int best = -1;
  float best_score = std::numeric_limits<float>::infinity();
  const Vec2 side(-dir.y, dir.x);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const Vec2 d = centres[i] - from;
    const float along = glm::dot(d, dir);
    if (along <= 0.5f) continue;  // beside or behind
    const float score = along + 2 * std::fabs(glm::dot(d, side));
    if (score < best_score) {
      best_score = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::vector<int> reading_order(const std::vector<Vec2>& centres, float row_height) {
  std::vector<int> order(centres.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  const float h = row_height > 0 ? row_height : 1;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const float ra = std::floor(centres[static_cast<std::size_t>(a)].y / h);
    const float rb = std::floor(centres[static_cast<std::size_t>(b)].y / h);
    if (ra != rb) return ra < rb;
    return centres[static_cast<std::size_t>(a)].x < centres[static_cast<std::size_t>(b)].x;
  });
  return order;
}

Navigation::Navigation(engine::World& world, Interface& interface) : world_(world), interface_(interface) {}

Vec2 Navigation::centre_of(const Button& b) const {
  const Canvas* canvas = canvas_of(b.object());
  return canvas ? canvas->canvas_to_screen(b.canvas_center(), world_.input().screen_size()) : Vec2(0);
}

void Navigation::place(Button* b) {
  if (Button* old = focus_.get(); old && old != b) old->focused = false;
  focus_ = b;
  if (b) b->focused = true;
}

void Navigation::set_focus(Button* b) {
  place(b);
  floating_ = false;
  before_.clear();
  if (!b) return;
  anchor_ = centre_of(*b);
  placed_ = true;
}

std::vector<Button*> Navigation::focusable(const DrawList& list) const {
  std::vector<Button*> out;
  for (std::size_t i = 0; i < list.entries.size(); ++i)
    if (auto* b = dynamic_cast<Button*>(list.entries[i].widget))
      if (list.live(i) && b->can_click() && interface_.reachable(list, *b)) out.push_back(b);
  return out;
}

// The front-most button bound to the key takes it: one shown, unlocked and not behind the pop-up
// in front.
bool Navigation::shortcut(const DrawList& list, const std::string& key) {
  for (std::size_t i = list.entries.size(); i-- > 0;) {
    auto* b = dynamic_cast<Button*>(list.entries[i].widget);
    if (!b || !list.live(i)) continue;
    auto* s = b->object().get_component<KeyShortcut>();
    if (!s || !s->enabled() || s->key != key) continue;
    // Drawn over by something that is no pop-up (an advert banner) it still answers its key.
    const Vec2 at = centre_of(*b), screen = world_.input().screen_size();
    const bool on_screen = at.x >= 0 && at.y >= 0 && at.x < screen.x && at.y < screen.y;
    if (b->can_click() && on_screen) return b->click();
  }
  return false;
}

void Navigation::handle() {
  const engine::Input& in = world_.input();
  std::vector<std::string> keys = std::move(queued_);
  queued_.clear();
  for (const char* k : kKeys)
    if (in.key_pressed(k)) keys.emplace_back(k);
  for (const auto& e : in.pointer_events())
    if (e.kind == engine::PointerEvent::Kind::down) {
      keyboard_ = false;
      place(nullptr);
      floating_ = true;
    }
  if (keys.empty() && !keyboard_) return;

  DrawList list = draw_list(world_);
  std::vector<std::string> left;
  for (const auto& k : keys) {
    if (shortcut(list, k)) {
      keyboard_ = true;
      list = draw_list(world_);  // the click may have opened or closed panels
    } else {
      left.push_back(k);
    }
  }
  if (taken_ && taken_(world_, list)) {
    place(nullptr);
    floating_ = true;
    return;
  }
  if (!left.empty()) keyboard_ = true;
  if (!keyboard_) return;

  std::vector<Button*> buttons = focusable(list);
  std::vector<Vec2> centres;
  for (auto* b : buttons) centres.push_back(centre_of(*b));
  auto index_of = [&](const Button* b) {
    auto it = std::find(buttons.begin(), buttons.end(), b);
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
  };
  const float row = std::max(1.0f, in.screen_size().y / 40);

  int at = index_of(focus_.get());
  if (at < 0 || floating_) {
    // The focused button went (its panel closed) or there was none: the focus comes back
    // near where the player had it, or on the first button.
    if (buttons.empty()) {
      place(nullptr);
      floating_ = true;
      return;
    }
    std::vector<Vec2> fresh;
    std::vector<int> fresh_at;
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (std::find(before_.begin(), before_.end(), buttons[i]) == before_.end()) {
        fresh.push_back(centres[i]);
        fresh_at.push_back(static_cast<int>(i));
      }
    if (fresh.empty())
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        fresh.push_back(centres[i]);
        fresh_at.push_back(static_cast<int>(i));
      }
    int pick = reading_order(fresh, row).front();
    if (placed_) {
      float best = std::numeric_limits<float>::infinity();
      for (std::size_t i = 0; i < fresh.size(); ++i)
        if (float d = glm::length(fresh[i] - anchor_); d < best) {
          best = d;
          pick = static_cast<int>(i);
        }
    }
    pick = fresh_at[static_cast<std::size_t>(pick)];
    place(buttons[static_cast<std::size_t>(pick)]);
    floating_ = true;
    if (at < 0) return;  // a key that brings the focus back is spent on that
    at = pick;
  }

  for (const auto& k : left) {
    at = index_of(focus_.get());
    if (at < 0) break;
    if (is_press_key(k)) {
      set_focus(focus_.get());  // where the player is: the panel it opens is measured from there
      before_.assign(buttons.begin(), buttons.end());
      focus_->click();
      break;  // what is in front now is next frame's
    }
    if (k == "tab") {
      std::vector<int> order = reading_order(centres, row);
      auto pos = std::find(order.begin(), order.end(), at) - order.begin();
      const auto n = static_cast<std::ptrdiff_t>(order.size());
      const bool back = in.key_held("left shift") || in.key_held("right shift");
      pos = ((back ? pos - 1 : pos + 1) % n + n) % n;
      set_focus(buttons[static_cast<std::size_t>(order[static_cast<std::size_t>(pos)])]);
      continue;
    }
    const Vec2 dir = arrow_direction(k);
    if (dir == Vec2(0)) continue;
    if (int next = nearest_ahead(centres[static_cast<std::size_t>(at)], dir, centres); next >= 0)
      set_focus(buttons[static_cast<std::size_t>(next)]);
  }
}

}  // namespace ui
