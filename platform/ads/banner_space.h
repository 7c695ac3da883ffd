#pragma once
// Keeps an interface out from under the advert banner. On a canvas's object, `BannerSpace`
// makes the canvas lay out in the part of the screen the banners leave, below one along the
// top and above one along the bottom, for as long as they are on the screen; with none shown
// the canvas has the whole screen again. Banners mark their strip with a `BannerStrip`.
#include "platform/ads/primary.h"
#include "platform/engine/component.h"

namespace ads {

class BannerStrip : public engine::Component {
  ENGINE_COMPONENT(BannerStrip)
  AdPosition position = AdPosition::Top;
};

class BannerSpace : public engine::Component {
  ENGINE_COMPONENT(BannerSpace)
  // After the frame's logic, so a banner shown or hidden in this frame is cleared in the frame
  // drawn now, and the pointer meets the controls where they are drawn.
  void on_late_frame() override;
};

}  // namespace ads
