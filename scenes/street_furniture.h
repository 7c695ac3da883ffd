#pragma once
// What stands along every course: barriers on both edges (where the walls' colliders are),
// street lamps, tyre walls round the sharpest bends, the road's painted lines, the start
// gantry ahead of the grid, and the grandstand and crowd boards at the finish. None of it has
// a collider, so a race drives the same with it or without it.
#include <cstddef>
#include <vector>

#include "scenes/geometry.h"
#include "scenes/kit.h"
#include "scenes/prop_stretches.h"
#include "scenes/tracks.h"

namespace scenes {

// What was placed, for the scenery to keep clear of and for a look at a course's layout.
struct CourseFurniture {
  std::vector<Clearing> clearings;  // the grandstand's ground
  std::size_t gantry = 0;           // the sample the start gantry spans
  bool gantry_placed = false;
  bool grandstand = false;  // false: crowd boards alone at the finish
  int lamps = 0;
  int crowd_boards = 0;
  std::vector<std::size_t> tyre_walls;  // the bends that have one
  int tyres = 0;                        // stacks of tyres in all of them
};

// Into `props` (static, merged per stretch) and, for what glows, one unlit renderer under
// `track`. The line is closed, its first sample the lap line; the grid's front row stands at
// sample `grid`. Deterministic for a seed.
CourseFurniture place_course_furniture(World& w, SceneObject& track, PropStretches& props,
                                       const std::vector<Frame>& line, Look look, std::size_t grid,
                                       unsigned seed);

}  // namespace scenes
