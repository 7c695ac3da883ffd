#pragma once
// The pictures a material can name as its main texture, drawn by the renderer itself: RGBA,
// rows from v = 0 up. "arrows" is one chevron a texture length, pointing towards +v, white on a
// cut-out background.
#include <string_view>

#include "platform/render/image.h"

namespace render {

// Null for a name the renderer does not know.
const Image* builtin_texture(std::string_view name);

}  // namespace render
