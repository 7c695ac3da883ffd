#pragma once
// The shapes a screen's layout table is made of, on a canvas's reference shape (1920 x 1080,
// centre origin, y up): a control's place and size, a text's place and font size, and a text's
// place, font size and box.
#include "platform/engine/math.h"

namespace scenes {

struct Rect {
  engine::Vec2 at{0};
  engine::Vec2 size{0};
};

struct TextAt {
  engine::Vec2 at{0};
  float font = 36;
};

struct TextBox {
  engine::Vec2 at{0};
  float font = 36;
  engine::Vec2 size{0};
};

}  // namespace scenes
