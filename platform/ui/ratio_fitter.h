#pragma once
// Keeps a control's width to height ratio (a picture's): the control's rectangle is narrowed or
// lowered, about its centre, until it has that ratio, wherever it is drawn or hit.
#include "platform/engine/component.h"

namespace ui {

class RatioFitter : public engine::Component {
  ENGINE_COMPONENT(RatioFitter)
  float aspectRatio = 1;  // width / height; not a positive number: the rectangle stays as it is
};

}  // namespace ui
