#pragma once
// One promoted game of the cross-promotion list.
#include <string>

#include "platform/engine/type_info.h"

struct PromoFile {
  ENGINE_RECORD(PromoFile)
  std::string gameName;
  std::string storeLink;  // opened when the player taps the picture
  std::string imageUrls;  // full address of the picture

  friend bool operator==(const PromoFile&, const PromoFile&) = default;
};
