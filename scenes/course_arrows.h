#pragma once
// Arrow markings on a course: strips of chevrons down the middle of the road that run in the
// direction of travel, just past the start and on the approach to the sharpest bends.
#include <cstddef>
#include <vector>

#include "scenes/geometry.h"
#include "scenes/kit.h"

namespace scenes {

// Under `track`, along the centre line `line` (closed, in driving order from the start line);
// the grid's front row stands at sample `grid`.
void place_arrow_markings(World& w, SceneObject& track, const std::vector<Frame>& line, std::size_t grid);

}  // namespace scenes
