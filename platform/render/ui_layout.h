#pragma once
// The interface as flat shapes and text in screen pixels (top left, y down), in drawing order:
// canvases by sorting order, and within one the hierarchy depth first, so what the pointer
// hits first is what is drawn last. A shown pop-up has the screen behind it dimmed, a focused
// button or field a ring, and a field being typed into its caret.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/world.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/widgets.h"

namespace render {

struct UiCommand {
  enum class Kind { rect, text };
  Kind kind = Kind::rect;
  engine::Vec2 min{0}, max{0};
  engine::Color color;
  std::string text;         // text commands: UTF-8, '\n' breaks lines
  float pixel_size = 0;     // text height asked for; shrunk to fit the box's width
  bool align_left = false;  // input fields; everything else is centred in its box
  // Text commands of a field being typed into: the caret goes before this character (counted
  // in code points; the text's length puts it at the end). -1: no caret.
  int caret = -1;
  // A picture turned with its object (a spinning coin, a loading spinner): the rectangle's
  // corners as they land on the screen, in order around it; `min` and `max` bound them.
  bool turned = false;
  std::array<engine::Vec2, 4> corners{};
  // Rect commands of an image with a sprite: the picture file drawn over the rectangle, tinted
  // by `color`; its left part up to `picture_u` when the image is filled only partly.
  std::string picture{};
  float picture_u = 1;
};

struct ScreenRect {
  engine::Vec2 min{0}, max{0};
  engine::Vec2 center() const { return (min + max) * 0.5f; }
};

// Where a control is on the screen, as the pointer hit-test places it; empty without a canvas.
std::optional<ScreenRect> screen_rect(const ui::Widget& widget, engine::Vec2 screen);

std::vector<UiCommand> layout_interface(const engine::World& world, engine::Vec2 screen);

}  // namespace render
