/*
 * Registers the three text fields of a promoted game for reflection.
 */
#include "game/online/PromoFile.h"

#include "platform/engine/reflect.h"

ENGINE_REFLECT(PromoFile) {
  t.field("gameName", &PromoFile::gameName)
      .field("storeLink", &PromoFile::storeLink)
      .field("imageUrls", &PromoFile::imageUrls);
}
