#include "game/ads/AdsManagerNew.h"

#include "platform/engine/reflect.h"

// No advert objects exist yet: the requests are counted and nothing is shown.
void AdsManagerNew::Hide() {
  ++hide_requests;
}
void AdsManagerNew::Rewarded2xDriftPoint() {
  ++rewarded_requests;
}

ENGINE_REFLECT(AdsManagerNew) {
  t.static_field("instance", &AdsManagerNew::instance)
      .op("Hide", &AdsManagerNew::Hide)
      .op("Rewarded2xDriftPoint", &AdsManagerNew::Rewarded2xDriftPoint);
}
