/*
 * Registers the ratio by name; Widget::canvas_size does the fitting.
 */
#include "platform/ui/ratio_fitter.h"

#include "platform/engine/reflect.h"

namespace ui {

ENGINE_REFLECT(RatioFitter) {
  t.field("aspectRatio", &RatioFitter::aspectRatio);
}

}  // namespace ui
