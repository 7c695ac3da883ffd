/*
 * Makes the ratio available by reflection and adds no behaviour itself.
 */
#include "game/online/AspectRatioFitter.h"

#include "platform/engine/reflect.h"

ENGINE_REFLECT(AspectRatioFitter) {
  t.field("aspectRatio", &AspectRatioFitter::aspectRatio);
}
