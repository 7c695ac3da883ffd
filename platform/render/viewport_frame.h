#pragma once
// Draws the camera on its object into the screen rectangle of an interface control (a
// minimap's frame), so the view keeps its place among the controls on a screen of any shape.
// While the control is not shown, neither is the view.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

namespace render {

class ViewportFrame : public engine::Component {
  ENGINE_COMPONENT(ViewportFrame)
  engine::Ref<ui::Widget> frame;

  void on_start() override { fit(); }
  // Late, after whatever moved or hid the control this frame.
  void on_late_frame() override { fit(); }
  void fit();
};

}  // namespace render
