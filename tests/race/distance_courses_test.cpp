// Every distance race of the game, raced headless to its result: a player who never drives
// loses, and on the autopilot the result is the nearest car's, the target moving on one
// checkpoint at a time, in course order, for as long as the race lasts.
#include <algorithm>
#include <type_traits>

#include "game/race/Distance_measure.h"
#include "game/race/Laping_distance_measure.h"
#include "game/race/RaceResult.h"
#include "game/race/position_with2_Enemies.h"
#include "tests/race/race_courses.h"

namespace {

using race_courses::RaceCourse;

constexpr double kLongestRace = 300;  // simulated seconds; the longest clock runs 85
// A leader this far ahead along the course is also the nearest to the checkpoint ahead of it;
// a car just behind can be nearer in a straight line on a bend.
constexpr float kClearLead = 30;

// What the three race components have in common, read from whichever the level holds.
struct DistanceRace {
  std::vector<engine::SceneObject*> cars;  // the player's first
  engine::SceneObject* target = nullptr;
  const std::vector<engine::Ref<engine::SceneObject>>* targets = nullptr;
  bool running = false;
  bool tie_goes_to_player = false;
};

template <class T>
bool read(T* r, DistanceRace& out) {
  if (!r) return false;
  if constexpr (std::is_same_v<T, Distance_measure>)
    out.cars = {r->player1.get(), r->player2.get()};
  else
    out.cars = {r->player1.get(), r->player2.get(), r->player3.get(), r->player4.get()};
  out.target = r->current_target.get();
  out.targets = &r->targets;
  out.running = r->isstart;
  out.tie_goes_to_player = !std::is_same_v<T, Distance_measure>;
  return true;
}

std::vector<float> distances(const DistanceRace& race) {
  std::vector<float> d;
  for (auto* car : race.cars) d.push_back(glm::distance(car->position(), race.target->position()));
  return d;
}

// The race's rule: the player wins when nearest the checkpoint; a tie with the nearest car
// loses against one computer car and wins against three.
bool player_wins(const std::vector<float>& d, bool tie_goes_to_player) {
  float rival = *std::min_element(d.begin() + 1, d.end());
  return tie_goes_to_player ? d[0] <= rival : d[0] < rival;
}

class DistanceCourse : public race_courses::RaceTest {
 protected:
  DistanceRace race() const {
    DistanceRace r;
    if (!read(active<Distance_measure>(), r) && !read(active<Laping_distance_measure>(), r))
      read(active<position_with2_Enemies>(), r);
    return r;
  }
};

TEST_P(DistanceCourse, APlayerWhoNeverDrivesLoses) {
  load();
  DistanceRace start = race();
  ASSERT_TRUE(start.running);
  ASSERT_NE(start.target, nullptr);
  // Not only when this course's clock ends: at no moment is the player on the grid nearest.
  int nearest_frames = 0;
  double raced = 0;
  while (!result_shown() && raced < kLongestRace) {
    step();
    raced += 1.0 / 60;
    DistanceRace now = race();
    EXPECT_EQ(now.target, start.target) << "the target moved at " << raced << " s";
    if (now.running && player_wins(distances(now), now.tie_goes_to_player)) ++nearest_frames;
  }
  ASSERT_TRUE(result_shown()) << "no result after " << raced << " s";
  EXPECT_FALSE(won());
  EXPECT_EQ(nearest_frames, 0);
}

TEST_P(DistanceCourse, OnTheAutopilotTheNearestCarWins) {
  // The slowest and the fastest of the player's cars: one mostly behind, one mostly ahead.
  for (int car : {0, 5}) {
    SCOPED_TRACE("car " + std::to_string(car));
    world_ = std::make_unique<engine::World>();
    load(car);
    vehicle::add_computer_driver(player_->object());
    DistanceRace before = race();
    ASSERT_TRUE(before.running);
    ASSERT_EQ(before.target, (*before.targets)[0].get());
    std::size_t reached = 0;
    std::vector<float> last = distances(before);
    bool decided = false, expected = false;
    double raced = 0;
    while (!result_shown() && raced < kLongestRace) {
      step();
      raced += 1.0 / 60;
      DistanceRace now = race();
      if (now.target != before.target) {
        // One checkpoint on, never past the end of the list.
        ++reached;
        ASSERT_LT(reached, now.targets->size()) << "the checkpoints ran out at " << raced << " s";
        EXPECT_EQ(now.target, (*now.targets)[reached].get())
            << now.target->name() << " instead of " << (*now.targets)[reached]->name() << " at " << raced
            << " s";
      }
      if (before.running && !now.running) {
        // The result is decided from the places of the last frame ranked.
        decided = true;
        expected = player_wins(last, now.tie_goes_to_player);
        std::vector<float> driven;
        for (auto* c : now.cars) driven.push_back(c->get_component<vehicle::ComputerDriver>()->progress());
        float best_rival = *std::max_element(driven.begin() + 1, driven.end());
        if (driven[0] > best_rival + kClearLead) {
          EXPECT_TRUE(expected) << "the leader is not nearest";
        }
      }
      if (now.running) last = distances(now);
      before = now;
    }
    ASSERT_TRUE(decided && result_shown()) << "no result after " << raced << " s";
    EXPECT_GT(reached, 3u) << "the autopilot reached few checkpoints";
    EXPECT_EQ(won(), expected);
    // The result panel places the cars as the race ranked them on its last frame.
    auto* result = active<RaceResult>();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->rows.size(), last.size());
    const int nearer =
        static_cast<int>(std::count_if(last.begin() + 1, last.end(), [&](float d) { return d < last[0]; }));
    for (const auto& row : result->rows) {
      if (row.Name == "YOU") {
        EXPECT_EQ(row.Place, nearer + 1);
      }
    }
    if (won()) {
      EXPECT_EQ(result->rows.front().Name, "YOU");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, DistanceCourse,
                         testing::ValuesIn(race_courses::all(race_courses::is_distance)),
                         race_courses::name_of);

}  // namespace
