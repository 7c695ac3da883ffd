#include "scenes/race_layout.h"

#include <algorithm>
#include <cmath>

#include "game/race/Trigger_for_one_tag.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace scenes {

namespace {

using engine::Value;

// The grid: the front row's distance past the lap line, the gap between rows and the lanes'
// offset from the centre line, in metres. The last row stays clear of the lap line's volume.
constexpr float kGridFront = 22;
constexpr float kGridRow = 7;
constexpr float kGridLane = 4;
// In distance races the player's slot is on the outer edge of the road, beyond the widest lane
// a computer driver keeps to (5 m).
constexpr float kOuterLane = 6.5f;
// Distance races: about this many metres between checkpoints, and the top speed no car of the
// game can pass (the vehicle package's limit, km/h), which sizes the list of targets.
constexpr float kCheckpointSpacing = 150;
constexpr float kFastestCar = 500;

// The two samples of the centre line farthest apart.
std::pair<std::size_t, std::size_t> longest_chord(const std::vector<Frame>& line) {
  std::pair<std::size_t, std::size_t> best{0, 0};
  float longest = -1;
  for (std::size_t i = 0; i < line.size(); ++i)
    for (std::size_t j = i + 1; j < line.size(); ++j) {
      float d = glm::distance(line[i].point, line[j].point);
      if (d > longest) longest = d, best = {i, j};
    }
  return best;
}

// Renumbers the samples so that the course starts `metres` before sample `front`; returns by
// how many samples the numbers moved down.
std::size_t start_before(std::vector<Frame>& line, std::size_t front, float metres) {
  const std::size_t n = line.size();
  std::size_t first = front;
  for (float back = 0; back < metres;) {
    std::size_t prev = (first + n - 1) % n;
    back += glm::distance(line[prev].point, line[first].point);
    first = prev;
  }
  std::rotate(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(first), line.end());
  return first;
}

}  // namespace

SceneObject& gate(World& w, SceneObject& parent, std::string name, const Frame& at, float depth) {
  auto& g = object(w, std::move(name), &parent, at.point + Vec3(0, 2, 0));
  g.set_rotation(glm::quatLookAtLH(at.along, Vec3(0, 1, 0)));
  auto& box = g.add_component<physics::BoxCollider>();
  box.isTrigger = true;
  box.size = Vec3(kRoadWidth + 6, 5, depth);
  return g;
}

Grid lay_out_grid(std::vector<Frame>& line, bool distance) {
  Grid grid;
  grid.player_lane = kGridLane;
  if (!distance || line.size() < 2) {
    grid.front = CourseArc(line).index_at(kGridFront);
    return grid;
  }
  // The player's slot is the farthest spot of the course from the first checkpoint, and lies
  // outside every lane a computer car keeps to: wherever the others are, at least one is nearer
  // to it than a player who never leaves the grid.
  auto [p, q] = longest_chord(line);
  const std::size_t n = line.size();
  const std::size_t moved = start_before(line, p, kGridFront);
  grid.front = (p + n - moved) % n;
  grid.first_checkpoint = (q + n - moved) % n;
  const Frame& at = line[grid.front];
  grid.side = glm::dot(at.side, at.point - line[grid.first_checkpoint].point) >= 0 ? 1.0f : -1.0f;
  grid.player_lane = kOuterLane;
  return grid;
}

Slot grid_slot(const std::vector<Frame>& line, const Grid& grid, int k) {
  // The player on pole, the computer cars in file in the other lane: nothing stands between
  // the chase camera and the player's car or the road ahead of it.
  const CourseArc arc(line);
  const Frame& at =
      k == 0 ? line[grid.front] : arc.at(arc.metres_at(grid.front) - kGridRow * static_cast<float>(k - 1));
  const float lane = k == 0 ? grid.side * grid.player_lane : -grid.side * kGridLane;
  return {at.point + at.side * lane + Vec3(0, 0.6f, 0), glm::quatLookAtLH(at.along, Vec3(0, 1, 0))};
}

Checkpoints build_checkpoints(World& w, SceneObject& root, const std::vector<Frame>& line, std::size_t first,
                              int seconds) {
  const CourseArc arc(line);
  const int per_lap = std::max(3, static_cast<int>(std::lround(arc.length() / kCheckpointSpacing)));
  auto& cps = object(w, "Checkpoints", &root);
  Checkpoints out;
  for (int k = 0; k < per_lap; ++k) {
    const Frame& at = arc.at(arc.metres_at(first) + arc.length() * static_cast<float>(k) / per_lap);
    auto& cp = gate(w, cps, "Checkpoint " + std::to_string(k + 1), at);
    cp.add_component<Trigger_for_one_tag>().tag = "Body1";
    auto& flag = object(w, "Flag", &cp, Vec3(kRoadWidth / 2 + 2, 2, 0));
    flag.set_local_scale(Vec3(0.4f, 8, 0.4f));
    flag.add_component<render::MeshRenderer>().color = {1, 0.85f, 0.1f, 1};
    cp.set_active(k == 0);
    out.gates.push_back(&cp);
  }
  const float reach = kFastestCar / 3.6f * static_cast<float>(std::max(seconds, 0));
  const int laps = static_cast<int>(std::ceil(reach / arc.length())) + 1;
  for (int lap = 0; lap < laps; ++lap)
    for (auto* g : out.gates) out.targets.emplace_back(g);
  return out;
}

void chain_checkpoints(const Checkpoints& checkpoints) {
  // Only the checkpoint the cars are measured against is live and shows its flag.
  const auto& gates = checkpoints.gates;
  for (std::size_t k = 0; k < gates.size(); ++k) {
    auto& t = *gates[k]->get_component<Trigger_for_one_tag>();
    bind(t.OnEnter, *gates[k], "SetActive", {Value::boolean(false)});
    bind(t.OnEnter, *gates[(k + 1) % gates.size()], "SetActive", {Value::boolean(true)});
  }
}

}  // namespace scenes
