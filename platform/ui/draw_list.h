#pragma once
// The interface's controls in the order they are drawn: canvases by sorting order, each depth
// first, so the last one drawn is the first the pointer meets. The pop-up in front (the shown
// Modal drawn last) is drawn after everything else on its canvas and splits the list: what
// comes before it lies behind it.
#include <cstddef>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/modal.h"
#include "platform/ui/widgets.h"

namespace ui {

struct DrawList {
  struct Entry {
    Widget* widget;
    const Canvas* canvas;
  };
  std::vector<Entry> entries;
  const Modal* modal = nullptr;  // the pop-up in front, or null
  std::size_t modal_start = 0;   // the first entry of the pop-up or of what is drawn above it

  // Whether entry i can take the pointer and keys: nothing is in front of it, or it is drawn at
  // or above the pop-up, or the pop-up keeps it live.
  bool live(std::size_t i) const;
};

// Widgets that are enabled, active and under an enabled canvas.
DrawList draw_list(const engine::World& world);

// The nearest canvas at or above the object, enabled or not.
const Canvas* canvas_of(const engine::SceneObject& obj);

}  // namespace ui
