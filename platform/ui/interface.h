#pragma once
// The pointer side of the interface: each frame, after input, the world's pointer events are
// hit-tested against the active controls, topmost first (higher canvas sorting order, then
// later in the hierarchy). A press and release on the same button clicks it, unless the pointer
// travelled more than a twentieth of the screen's height in between: that was a swipe over it
// (a carousel's), not a tap. Pressing a slider or scrollbar drags it. Controls behind a shown
// pop-up are out of the pointer's reach. A press on a text field gives it the typing. The keys
// follow the pointer in the same frame (see navigation.h).
#include <memory>

#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/widgets.h"

namespace ui {

class Navigation;

class Interface {
 public:
  explicit Interface(engine::World& world);
  ~Interface();
  // The control the pointer would hit at a screen position, or null.
  Widget* hit(engine::Vec2 screen) const;
  Widget* hit(const DrawList& list, engine::Vec2 screen) const;
  // Whether the pointer could press the control now: its centre is on the screen and the
  // control, or something inside it, is what the pointer would hit there.
  bool reachable(const DrawList& list, const Widget& control) const;
  Navigation& navigation() { return *navigation_; }

 private:
  void handle_pointer(engine::World& world);
  engine::World& world_;
  engine::Ref<Widget> pressed_;
  engine::Vec2 pressed_at_{0};
  std::unique_ptr<Navigation> navigation_;
};

// Attaches pointer and key handling to a world (once; later calls return the same one).
Interface& attach_interface(engine::World& world);

}  // namespace ui
