#pragma once
// The pointer side of the interface: each frame, after input, the world's pointer events are
// hit-tested against the active controls, topmost first (higher canvas sorting order, then
// later in the hierarchy). A press and release on the same button clicks it, unless the pointer
// travelled more than a twentieth of the screen's height in between: that was a swipe over it
// (a carousel's), not a tap. Pressing a slider or scrollbar drags it.
#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace ui {

class Interface {
 public:
  explicit Interface(engine::World& world);
  // The control the pointer would hit at a screen position, or null.
  Widget* hit(engine::Vec2 screen) const;

 private:
  void handle_pointer(engine::World& world);
  engine::World& world_;
  engine::Ref<Widget> pressed_;
  engine::Vec2 pressed_at_{0};
};

// Attaches pointer handling to a world (once; later calls return the same one).
Interface& attach_interface(engine::World& world);

}  // namespace ui
