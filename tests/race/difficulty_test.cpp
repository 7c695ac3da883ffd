// The rivals' difficulty: every course raced on the autopilot at each level, and the normal
// level against the computer cars as the level builds them.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "game/classic_menu/Mod_selection.h"
#include "game/race/RivalDifficulty.h"
#include "game/race/UIManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "tests/race/race_courses.h"

namespace {

using race_courses::RaceCourse;

constexpr double kFrame = 1.0 / 60;

// A fresh store and world for one race of a course, stepped by hand.
struct Race {
  std::unique_ptr<prefs::Store> store = prefs::Store::in_memory();
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

  // `difficulty` < 0 leaves the key absent.
  Race(const RaceCourse& c, int difficulty, int car = 0) {
    prefs::install(store.get());
    if (difficulty >= 0) prefs::set_int("Difficulty", difficulty);
    prefs::set_int("selectedcar", car);
    prefs::set_int(c.level_key, c.course.level);
    Mod_selection::mod = c.mod;
    scenes::add_build_list(world->scenes());
    world->change_scene_now(c.index);
    world->step(kFrame);
  }
  ~Race() {
    world.reset();
    Mod_selection::mod = 0;
    prefs::install(nullptr);
  }

  static bool shown(const engine::Ref<engine::SceneObject>& p) { return p && p->active_self(); }
  // Races to the result with the player's car on the autopilot; true when the player won.
  bool autopilot_wins() {
    auto* car = vehicle::active_player_vehicle(*world);
    if (!car) return false;
    vehicle::add_computer_driver(car->object());
    UIManager* ui = UIManager::instance.get();
    for (double t = 0; t < 900 && ui && !shown(ui->comp_pannel) && !shown(ui->fail_pannel); t += kFrame)
      world->step(kFrame);
    return ui && shown(ui->comp_pannel);
  }
  std::vector<vehicle::ComputerDriver*> rivals() {
    std::vector<vehicle::ComputerDriver*> out;
    for (auto* o : world->find_objects_with_tag("Ai"))
      if (auto* d = o->get_component<vehicle::ComputerDriver>()) out.push_back(d);
    return out;
  }
};

std::vector<RaceCourse> courses_with_rivals() {
  return race_courses::all([](scenes::Race r) { return r != scenes::Race::lap_alone; });
}

// Two of the six cars, a slow one and a quick one; bench/difficulty_win_rate.cpp races all six.
TEST(Difficulty, ThePlayersWinRateOnTheAutopilotFallsFromEasyToHard) {
  const auto courses = courses_with_rivals();
  std::array<int, 3> wins{};
  std::string table;
  for (int car : {0, 3})
    for (const RaceCourse& c : courses) {
      std::string row =
          "car " + std::to_string(car) + ", " + c.scene + " " + std::to_string(c.course.level + 1) + ":";
      for (int level = 0; level < 3; ++level) {
        Race race(c, level, car);
        const bool won = race.autopilot_wins();
        wins[static_cast<std::size_t>(level)] += won ? 1 : 0;
        row += won ? " won" : " lost";
      }
      table += row + "\n";
    }
  const auto n = static_cast<int>(2 * courses.size());
  std::cout << table << "wins of " << n << " races: easy " << wins[0] << ", normal " << wins[1] << ", hard "
            << wins[2] << "\n";
  RecordProperty("wins_easy", wins[0]);
  RecordProperty("wins_normal", wins[1]);
  RecordProperty("wins_hard", wins[2]);
  EXPECT_GT(wins[0], wins[1]);
  EXPECT_GT(wins[1], wins[2]);
}

// The setting's normal is how the computer cars drove before there was a setting: absent, 1
// and a race whose drivers were never told a difficulty go exactly alike.
TEST(Difficulty, NormalDrivesTheRivalsAsTheLevelBuildsThem) {
  const RaceCourse c = courses_with_rivals().front();
  auto positions = [&](int difficulty, bool untouched) {
    Race race(c, difficulty);
    if (untouched)
      for (auto* skill : race.world->find_components<RivalDifficulty>()) skill->set_enabled(false);
    for (int i = 0; i < 20 * 60; ++i) race.world->step(kFrame);
    std::vector<engine::Vec3> out;
    for (auto* d : race.rivals()) out.push_back(d->object().position());
    return out;
  };
  const auto built = positions(-1, true);
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(positions(-1, false), built);
  EXPECT_EQ(positions(1, false), built);
  EXPECT_NE(positions(2, false), built);
}

TEST(Difficulty, AStoredValueOutsideTheLevelsDrivesAsNormalAndIsLogged) {
  const RaceCourse c = courses_with_rivals().front();
  engine::log().clear();
  Race race(c, 7);
  race.world->step(kFrame);
  auto rivals = race.rivals();
  ASSERT_FALSE(rivals.empty());
  for (auto* d : rivals) EXPECT_EQ(d->difficulty, 1);
  EXPECT_EQ(engine::log().count("stored \"Difficulty\" 7 is not 0, 1 or 2; the computer cars "
                                "drive as on normal"),
            1u);
}

}  // namespace
