#pragma once
// The keyboard and gamepad side of the interface. A key with a KeyShortcut presses that
// button (Esc: the pause, resume, back or close button in front). The arrows and Tab move a
// focus between the buttons the pointer could press now (so those of the panel or pop-up in
// front), and Enter or Space press the one focused. The focus is shown from the first key on
// and goes away at the next pointer press. When its button goes (its panel closed) it comes
// back on the button nearest to where the player last put it, preferring those that were not
// there at the last press (the panel that press opened, rather than the top bar that stayed),
// and keeps looking for the nearest while panels slide and grow in, until the player moves it.
//
// Text fields take the focus as buttons do, and the focus landing on one (or a press on it)
// starts the typing: from then on the keyboard is the field's. The typed characters go in at
// its caret, the editing keys edit, Enter presses the field's confirm button, Tab moves the
// focus on and Esc stops the typing with the focus left on the field; no key reaches a
// shortcut or the game (the function keys and modifiers aside). The typing stops as well when
// the field goes (its panel closed) or a press lands elsewhere.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/widgets.h"

namespace ui {

class Interface;

class Navigation {
 public:
  Navigation(engine::World& world, Interface& interface);

  // A key a gamepad button stands for ("escape", "return", "up"), taken with the next frame's
  // keys. It reaches the interface only, never the keys the game reads.
  void queue_key(std::string key) { queued_.push_back(std::move(key)); }
  // While this answers true the focus keys belong to someone else (the arrows and Space drive
  // a car): there is no focus then, but shortcuts still work.
  void set_focus_keys_taken(std::function<bool(const engine::World&, const DrawList&)> taken) {
    taken_ = std::move(taken);
  }
  Widget* focused() const { return focus_.get(); }
  // The field the player is typing into, or null.
  InputField* editing() const { return editing_.get(); }

  // A pointer press this frame on `hit` (null: on no control).
  void pointer_down(Widget* hit);
  // One frame's keys, after the pointer's events.
  void handle();

 private:
  bool shortcut(const DrawList& list, const std::string& key);
  std::vector<Widget*> focusable(const DrawList& list) const;
  // The player's own move (or press): the place later ones are measured from.
  void set_focus(Widget* w);
  // Put there by the navigation: the player's place is kept. A field the focus moves to
  // starts taking the typing, unless `type` is false.
  void place(Widget* w, bool type = true);
  engine::Vec2 centre_of(const Widget& w) const;
  // Where Tab (Shift+Tab: `back`) goes from `from` among `targets`, in reading order.
  Widget* tab_from(const std::vector<Widget*>& targets, const Widget* from, bool back) const;
  void stop_editing();
  // The steps of a frame's keys. The field being typed into went or is out of reach: the typing
  // stops.
  void drop_field_out_of_reach();
  // Clicks the buttons whose shortcut keys were pressed (`list` is drawn again after each);
  // returns the other keys.
  std::vector<std::string> take_shortcuts(DrawList& list, const std::vector<std::string>& keys);
  // Puts the focus back among `targets` (at `centres`), near where the player had it or on the
  // first in reading order (rows `row` high).
  void bring_focus_back(const std::vector<Widget*>& targets, const std::vector<engine::Vec2>& centres,
                        float row, bool type);
  // The arrows, Tab and the press keys, from the focused control.
  void move_focus(const std::vector<std::string>& keys, const std::vector<Widget*>& targets,
                  const std::vector<engine::Vec2>& centres, const engine::Input& in);
  void type_the_rest(const engine::Input& in);
  // This frame's typed characters and keys from `from` on, into the field being typed into.
  void type(const std::vector<engine::Typed>& typed, std::size_t from);

  engine::World& world_;
  Interface& interface_;
  std::function<bool(const engine::World&, const DrawList&)> taken_;
  std::vector<std::string> queued_;
  engine::Ref<Widget> focus_;
  engine::Ref<InputField> editing_;
  bool keyboard_ = false;  // the player is on the keys: the focus is shown and follows the panels
  bool placed_ = false;    // anchor_ holds where the player last put the focus
  bool floating_ = false;  // the focus was put by the navigation and still follows the anchor
  engine::Vec2 anchor_{0};
  std::vector<engine::Ref<Widget>> before_;  // what the player could focus at the last press
};

// Which way an arrow key moves the focus on the screen (y down); (0, 0) for other keys.
engine::Vec2 arrow_direction(const std::string& key);

// The button a move from `from` in direction `dir` lands on: the nearest one ahead, with
// sideways distance counting double; -1 when none is ahead.
int nearest_ahead(engine::Vec2 from, engine::Vec2 dir, const std::vector<engine::Vec2>& centres);

// Indices of the centres in reading order: rows from the top, each from the left.
std::vector<int> reading_order(const std::vector<engine::Vec2>& centres, float row_height);

}  // namespace ui
