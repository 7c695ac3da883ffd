#pragma once
// The ad manager's published face. Race scenes ask it to hide the banner and to show a
// rewarded advert; while none is published these calls do nothing and the caller goes on.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class AdsManagerNew : public engine::Component {
  ENGINE_COMPONENT(AdsManagerNew)
  static inline engine::Ref<AdsManagerNew> instance;

  void Hide();
  void Rewarded2xDriftPoint();
  int hide_requests = 0;
  int rewarded_requests = 0;
};
