#pragma once
// Keeps a picture's width to height ratio: the window fits the control's rectangle to it.
#include "platform/engine/component.h"

class AspectRatioFitter : public engine::Component {
  ENGINE_COMPONENT(AspectRatioFitter)
  float aspectRatio = 1;
};
