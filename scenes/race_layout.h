#pragma once
// Where a race stands on its course: the grid, the trigger volumes across the road and the
// checkpoints of a distance race.
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "scenes/geometry.h"
#include "scenes/kit.h"

namespace scenes {

inline constexpr float kRoadWidth = 16;
// Where the walls the cars hit stand, either side of the centre line.
inline constexpr float kWallOffset = kRoadWidth / 2 + 3;

// A trigger volume across the road at a point of the centre line.
SceneObject& gate(World& w, SceneObject& parent, std::string name, const Frame& at, float depth = 4);

struct Grid {
  std::size_t front = 0;             // sample of the front row
  std::size_t first_checkpoint = 0;  // distance races: the sample of the first checkpoint
  float side = 1;                    // the player's side of the road: 1 right, -1 left
  float player_lane = 0;             // metres from the centre line
};

// Where the race starts. The course (its first sample is the lap line) is renumbered for a
// distance race, which starts at one end of the course's longest chord.
Grid lay_out_grid(std::vector<Frame>& line, bool distance);

struct Slot {
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
};
// Slot 0 is the player's, the computer cars take 1, 2 and 3.
Slot grid_slot(const std::vector<Frame>& line, const Grid& grid, int k);

struct Checkpoints {
  std::vector<SceneObject*> gates;                // one per checkpoint of a lap, in course order
  std::vector<engine::Ref<SceneObject>> targets;  // the gates lap after lap
};

// The checkpoints of a distance race under `root`, evenly spaced in course order from sample
// `first`, and the targets: round them lap after lap for longer than the fastest car could
// drive in `seconds`. Only the first is active.
Checkpoints build_checkpoints(World& w, SceneObject& root, const std::vector<Frame>& line, std::size_t first,
                              int seconds);
// Hands each checkpoint over to the next when the player's car reaches it; bind the race's
// SetTarget to the gates first.
void chain_checkpoints(const Checkpoints& checkpoints);

}  // namespace scenes
