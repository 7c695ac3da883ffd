#pragma once
// The sharpest bends of a course, for what marks them: the arrows on the approach, the tyre
// walls on the outside.
#include <cstddef>
#include <vector>

#include "scenes/geometry.h"

namespace scenes {

// How far the road turns over the `ahead` samples after sample i, in radians.
float turn_ahead(const std::vector<Frame>& line, std::size_t i, std::size_t ahead);

// Up to `count` samples where the road turns hardest over the next `ahead` samples, hardest
// first; none turns less than 20 degrees, and none lies within `apart` samples of another or of
// a sample in `taken`. The line is closed.
std::vector<std::size_t> sharpest_bends(const std::vector<Frame>& line, std::size_t count, std::size_t ahead,
                                        std::size_t apart, const std::vector<std::size_t>& taken = {});

// The bends a course marks, arrows before them and tyre walls round them: samples lie about
// four metres apart, so a bend is judged over the next 24 m (kBendAhead samples); the three
// sharpest, no two closer than a sixth of the lap, none within a sixth of the lap of the
// first arrows past the grid's front row at sample `grid`. Empty for a course of fewer than 24
// samples, too short to have straights and bends apart.
inline constexpr std::size_t kBendAhead = 6;
inline constexpr std::size_t kArrowLead = 5;  // samples from the start of the arrows to the bend
std::vector<std::size_t> marked_bends(const std::vector<Frame>& line, std::size_t grid);

// Which side of the road is the outside of the bend that starts at sample i: 1 right, -1 left.
float outside_of_bend(const std::vector<Frame>& line, std::size_t i, std::size_t ahead);

}  // namespace scenes
