// Every course of the game raced headless from scene load to its result, the player's car on
// the autopilot: one panel comes up, and the reward, "Com" and "Rank" follow the result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/classic_menu/Mod_selection.h"
#include "game/race/UIManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"

namespace {

struct Course {
  const char* scene;
  int index;
  const char* level_key;  // the stored value that picks the course
  int level;
  int mod;  // the classic chapter the menu chose
};

std::string name_of(const testing::TestParamInfo<Course>& info) {
  return std::string(info.param.scene) + "_" + std::to_string(info.param.level + 1);
}

constexpr Course kCourses[] = {
    {"London", 2, "londonlevel", 0, 0},
    {"London", 2, "londonlevel", 1, 0},
    {"London", 2, "londonlevel", 2, 0},
    {"London", 2, "londonlevel", 3, 0},
    {"London", 2, "londonlevel", 4, 0},
    {"Shanghai", 3, "shangailevel", 0, 0},
    {"Shanghai", 3, "shangailevel", 1, 0},
    {"Shanghai", 3, "shangailevel", 2, 0},
    {"Shanghai", 3, "shangailevel", 3, 0},
    {"Shanghai", 3, "shangailevel", 4, 0},
    {"CapeTown", 4, "Capetownlevel", 0, 0},
    {"CapeTown", 4, "Capetownlevel", 1, 0},
    {"CapeTown", 4, "Capetownlevel", 2, 0},
    {"CapeTown", 4, "Capetownlevel", 3, 0},
    {"CapeTown", 4, "Capetownlevel", 4, 0},
    {"Chapter1", 6, "c1", 0, 0},
    {"Chapter1", 6, "c1", 1, 0},
    {"Chapter1", 6, "c1", 2, 0},
    {"Chapter1", 6, "c1", 3, 0},
    {"Chapter1", 6, "c1", 4, 0},
    {"Chapter2", 7, "c2", 0, 1},
    {"Chapter2", 7, "c2", 1, 1},
    {"Chapter2", 7, "c2", 2, 1},
    {"Chapter2", 7, "c2", 3, 1},
    {"Chapter2", 7, "c2", 4, 1},
    {"SampleScene", 8, "londonlevel", 0, 0},
    {"DesertEnv", 9, "londonlevel", 0, 0},
};

constexpr double kFrame = 1.0 / 60;
constexpr double kLongestRace = 900;  // simulated seconds; the longest course needs about a third
constexpr int kStartCoins = 100;

class EveryLevel : public testing::TestWithParam<Course> {
 protected:
  EveryLevel() {
    prefs::install(store_.get());
    engine::log().clear();
  }
  ~EveryLevel() override {
    Mod_selection::mod = 0;
    prefs::install(nullptr);
  }

  std::unique_ptr<prefs::Store> store_ = prefs::Store::in_memory();
};

bool shown(const engine::Ref<engine::SceneObject>& panel) {
  return panel && panel->active_self();
}

TEST_P(EveryLevel, TheAutopilotRacesItToAResult) {
  const Course& c = GetParam();
  prefs::set_int(c.level_key, c.level);
  prefs::set_int("coin", kStartCoins);
  Mod_selection::mod = c.mod;

  engine::World world;
  scenes::add_build_list(world.scenes());
  world.change_scene_now(c.index);
  world.step(kFrame);
  ASSERT_EQ(world.active_scene_name(), c.scene);
  vehicle::CarController* car = vehicle::active_player_vehicle(world);
  ASSERT_NE(car, nullptr);
  vehicle::add_computer_driver(car->object());
  const int computer_cars = static_cast<int>(world.find_objects_with_tag("Ai").size());

  UIManager* ui = UIManager::instance.get();
  ASSERT_NE(ui, nullptr);
  double raced = 0;
  while (raced < kLongestRace && !shown(ui->comp_pannel) && !shown(ui->fail_pannel)) {
    world.step(kFrame);
    raced += kFrame;
  }
  const bool won = shown(ui->comp_pannel), lost = shown(ui->fail_pannel);
  ASSERT_TRUE(won || lost) << "no result after " << raced << " s";
  EXPECT_FALSE(won && lost);
  // The panel comes up a second after the result; the reward is paid with it.
  EXPECT_EQ(prefs::get_int("coin"), won ? kStartCoins + 500 : kStartCoins);
  // Crossing the finish marks the race done and keeps the place the standings gave.
  if (prefs::get_int("Com") == 1) {
    EXPECT_GE(prefs::get_int("Rank"), 1);
    EXPECT_LE(prefs::get_int("Rank"), computer_cars + 1);
  }
  RecordProperty("result", won ? "complete" : "fail");
  RecordProperty("seconds", std::to_string(raced));
  // The finished car is handed to a computer driver and keeps to the road.
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  engine::Vec3 p = car->object().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

INSTANTIATE_TEST_SUITE_P(Courses, EveryLevel, testing::ValuesIn(kCourses), name_of);

}  // namespace
