#include "platform/ui/navigation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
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

bool is_navigation_key(const std::string& k) {
  return std::find(std::begin(kKeys), std::end(kKeys), k) != std::end(kKeys);
}

// Keys that type nothing and mean nothing to a field keep working while one is typed into:
// the function keys (the inspector, a screenshot) and the modifiers (Shift+Tab).
bool taken_by_typing(std::string_view k) {
  if (k.size() >= 2 && k[0] == 'f' && std::isdigit(static_cast<unsigned char>(k[1]))) return false;
  return !k.starts_with("left ") && !k.starts_with("right ");
}

bool shift_held(const engine::Input& in) {
  return in.key_held("left shift") || in.key_held("right shift");
}

int index_in(const std::vector<Widget*>& targets, const Widget* w) {
  auto it = std::find(targets.begin(), targets.end(), w);
  return it == targets.end() ? -1 : static_cast<int>(it - targets.begin());
}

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

Vec2 Navigation::centre_of(const Widget& w) const {
  const Canvas* canvas = canvas_of(w.object());
  return canvas ? canvas->canvas_to_screen(w.canvas_center(), world_.input().screen_size()) : Vec2(0);
}

namespace {

void mark(Widget* w, bool on) {
  if (auto* b = dynamic_cast<Button*>(w)) b->focused = on;
  if (auto* f = dynamic_cast<InputField*>(w)) f->focused = on;
}

}  // namespace

void Navigation::place(Widget* w, bool type) {
  Widget* old = focus_.get();
  if (old == w) return;
  if (old) mark(old, false);
  if (editing_ && editing_.get() != w) stop_editing();
  focus_ = w;
  if (!w) return;
  mark(w, true);
  if (auto* f = dynamic_cast<InputField*>(w); f && type && f->can_edit()) {
    editing_ = f;
    f->begin_edit();
  }
}

void Navigation::set_focus(Widget* w) {
  place(w);
  floating_ = false;
  before_.clear();
  if (!w) return;
  anchor_ = centre_of(*w);
  placed_ = true;
}

void Navigation::stop_editing() {
  InputField* f = editing_.get();
  editing_.reset();
  if (f) f->end_edit();
}

void Navigation::pointer_down(Widget* hit) {
  keyboard_ = false;
  auto* field = dynamic_cast<InputField*>(hit);
  if (field && field == editing_.get()) return;  // a press in the field being typed into
  place(nullptr);
  floating_ = true;
  if (field && field->can_edit()) set_focus(field);
}

std::vector<Widget*> Navigation::focusable(const DrawList& list) const {
  std::vector<Widget*> out;
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    Widget* w = list.entries[i].widget;
    const auto* b = dynamic_cast<const Button*>(w);
    const auto* f = dynamic_cast<const InputField*>(w);
    const bool usable = (b && b->can_click()) || (f && f->can_edit());
    if (usable && list.live(i) && interface_.reachable(list, *w)) out.push_back(w);
  }
  return out;
}

Widget* Navigation::tab_from(const std::vector<Widget*>& targets, const Widget* from, bool back) const {
  if (targets.empty()) return nullptr;
  std::vector<Vec2> centres;
  for (auto* w : targets) centres.push_back(centre_of(*w));
  std::vector<int> order = reading_order(centres, std::max(1.0f, world_.input().screen_size().y / 40));
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  auto at = std::find(targets.begin(), targets.end(), from);
  std::ptrdiff_t pos = 0;
  if (at != targets.end()) {
    pos = std::find(order.begin(), order.end(), static_cast<int>(at - targets.begin())) - order.begin();
    pos = ((back ? pos - 1 : pos + 1) % n + n) % n;
  } else if (back) {
    pos = n - 1;
  }
  return targets[static_cast<std::size_t>(order[static_cast<std::size_t>(pos)])];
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

void Navigation::type(const std::vector<engine::Typed>& typed, std::size_t from) {
  for (std::size_t i = from; i < typed.size(); ++i) {
    InputField* f = editing_.get();
    if (!f) return;
    const engine::Typed& t = typed[i];
    if (t.kind == engine::Typed::Kind::text) {
      f->insert(t.value);
      continue;
    }
    const std::string& k = t.value;
    if (k == "escape") {
      keyboard_ = true;
      stop_editing();  // the focus stays on the field: the arrows move on from it
      set_focus(f);
      return;
    }
    if (k == "tab") {
      keyboard_ = true;
      stop_editing();
      DrawList list = draw_list(world_);
      set_focus(tab_from(focusable(list), f, shift_held(world_.input())));
      continue;  // on to the next field, if Tab went to one
    }
    if (k == "return" || k == "keypad enter") {
      keyboard_ = true;
      // As a press of a focused button: the panel it opens is measured from the field.
      set_focus(f);
      std::vector<Widget*> there = focusable(draw_list(world_));
      before_.assign(there.begin(), there.end());
      if (Button* ok = f->submitButton.get()) ok->click();
      if (!f->can_edit()) {  // the prompt closed
        stop_editing();
        return;
      }
      continue;
    }
    f->edit_key(k);
  }
}

void Navigation::drop_field_out_of_reach() {
  InputField* f = editing_.get();
  if (!f) return;
  const DrawList list = draw_list(world_);
  bool there = false;
  for (std::size_t i = 0; i < list.entries.size() && !there; ++i)
    there = list.entries[i].widget == f && list.live(i);
  if (!there || !f->can_edit() || !interface_.reachable(list, *f)) {
    // The field went or is out of reach: the typing stops and the focus finds a new place.
    stop_editing();
    place(nullptr);
    floating_ = true;
  }
}

std::vector<std::string> Navigation::take_shortcuts(DrawList& list, const std::vector<std::string>& keys) {
  std::vector<std::string> left;
  for (const auto& k : keys) {
    if (shortcut(list, k)) {
      keyboard_ = true;
      list = draw_list(world_);  // the click may have opened or closed panels
    } else {
      left.push_back(k);
    }
  }
  return left;
}

void Navigation::bring_focus_back(const std::vector<Widget*>& targets, const std::vector<Vec2>& centres,
                                  float row, bool type) {
  // Controls that were not there at the player's last press come first: a panel just opened.
  std::vector<Vec2> fresh;
  std::vector<int> fresh_at;
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (std::find(before_.begin(), before_.end(), targets[i]) == before_.end()) {
      fresh.push_back(centres[i]);
      fresh_at.push_back(static_cast<int>(i));
    }
  if (fresh.empty())
    for (std::size_t i = 0; i < targets.size(); ++i) {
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
  place(targets[static_cast<std::size_t>(fresh_at[static_cast<std::size_t>(pick)])], type);
  floating_ = !editing_;  // a field it lands on holds it until the player moves on
}

void Navigation::move_focus(const std::vector<std::string>& keys, const std::vector<Widget*>& targets,
                            const std::vector<Vec2>& centres, const engine::Input& in) {
  for (const auto& k : keys) {
    const int at = index_in(targets, focus_.get());
    if (at < 0) break;
    if (is_press_key(k)) {
      if (auto* f = dynamic_cast<InputField*>(focus_.get())) {
        // A field left with Esc: back to typing.
        editing_ = f;
        f->begin_edit();
        break;
      }
      set_focus(focus_.get());  // where the player is: the panel it opens is measured from there
      before_.assign(targets.begin(), targets.end());
      if (auto* b = dynamic_cast<Button*>(focus_.get())) b->click();
      break;  // what is in front now is next frame's
    }
    if (k == "tab") {
      set_focus(tab_from(targets, focus_.get(), shift_held(in)));
      if (editing_) break;
      continue;
    }
    const Vec2 dir = arrow_direction(k);
    if (dir == Vec2(0)) continue;
    if (int next = nearest_ahead(centres[static_cast<std::size_t>(at)], dir, centres); next >= 0) {
      set_focus(targets[static_cast<std::size_t>(next)]);
      if (editing_) break;
    }
  }
}

void Navigation::type_the_rest(const engine::Input& in) {
  if (!editing_) return;
  const std::vector<engine::Typed>& typed = in.typed();
  std::size_t from = 0;
  for (std::size_t i = 0; i < typed.size(); ++i)
    if (typed[i].kind == engine::Typed::Kind::key && is_navigation_key(typed[i].value)) from = i + 1;
  // The characters of the key that did it are not typed.
  while (from < typed.size() && typed[from].kind == engine::Typed::Kind::text) ++from;
  if (from > 0) type(typed, from);
}

void Navigation::handle() {
  engine::Input& in = world_.input();
  std::vector<std::string> keys = std::move(queued_);
  queued_.clear();

  drop_field_out_of_reach();
  if (editing_) {
    in.take_pressed_keys(taken_by_typing);
    std::vector<engine::Typed> typed = in.typed();
    for (auto& k : keys) typed.push_back({engine::Typed::Kind::key, std::move(k)});  // a gamepad's
    type(typed, 0);
    return;
  }

  for (const char* k : kKeys)
    if (in.key_pressed(k)) keys.emplace_back(k);
  if (keys.empty() && !keyboard_) return;

  DrawList list = draw_list(world_);
  const std::vector<std::string> left = take_shortcuts(list, keys);
  if (taken_ && taken_(world_, list)) {
    place(nullptr);
    floating_ = true;
    return;
  }
  if (!left.empty()) keyboard_ = true;
  if (!keyboard_) return;

  const std::vector<Widget*> targets = focusable(list);
  std::vector<Vec2> centres;
  for (auto* w : targets) centres.push_back(centre_of(*w));
  const int at = index_in(targets, focus_.get());
  if (at < 0 || floating_) {
    // The focused control went (its panel closed) or there was none: the focus comes back
    // near where the player had it, or on the first one.
    if (targets.empty()) {
      place(nullptr);
      floating_ = true;
      return;
    }
    // Esc that brings the focus back onto a field does not start the typing: it is the key
    // that leaves a field.
    const bool escape_only = !left.empty() && std::all_of(left.begin(), left.end(),
                                                          [](const std::string& k) { return k == "escape"; });
    bring_focus_back(targets, centres, std::max(1.0f, in.screen_size().y / 40), !escape_only);
    if (at < 0 || editing_) {  // a key that brings the focus back is spent on that
      type_the_rest(in);
      return;
    }
  }
  move_focus(left, targets, centres, in);
  // Characters typed after the keys that put the focus on a field are the field's.
  type_the_rest(in);
}

}  // namespace ui
