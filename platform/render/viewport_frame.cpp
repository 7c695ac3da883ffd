/*
 * Switches the object's camera on and off with the control's visibility and turns the control's
 * pixel rectangle into shares of the screen. When no rectangle can be had, the camera keeps its
 * last viewport.
 */
#include "platform/render/viewport_frame.h"

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/ui_layout.h"
#include "platform/ui/draw_list.h"

namespace render {

void ViewportFrame::fit() {
  auto* camera = object().get_component<Camera>();
  if (!camera || !frame) return;
  const ui::Canvas* canvas = ui::canvas_of(frame->object());
  const bool shown = frame->is_active_and_enabled() && canvas && canvas->is_active_and_enabled();
  camera->set_enabled(shown);
  const engine::Vec2 screen = world().input().screen_size();
  if (!shown || !(screen.x > 0) || !(screen.y > 0)) return;
  auto r = screen_rect(*frame, screen);
  if (!r) return;
  // Viewports count from the bottom left, the interface from the top left.
  camera->viewportOrigin = engine::Vec2(r->min.x / screen.x, 1 - r->max.y / screen.y);
  camera->viewportSize = (r->max - r->min) / screen;
}

ENGINE_REFLECT(ViewportFrame) {
  t.field("frame", &ViewportFrame::frame).op("fit", &ViewportFrame::fit);
}

}  // namespace render
