// Each race's result in the results history: the place as the race decided it, how long it
// ran, the player's fastest lap and the coins its result paid.
#include <gtest/gtest.h>

#include "game/classic_menu/Mod_selection.h"
#include "game/race/Distance_measure.h"
#include "game/race/LEVEL.h"
#include "game/race/Laping_distance_measure.h"
#include "game/race/RaceRecord.h"
#include "game/race/UIManager.h"
#include "game/race/complete_lap.h"
#include "game/race/lap_lodic_for1_enemy.h"
#include "game/race/lap_logic.h"
#include "platform/prefs/results.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "tests/support/fixture.h"

namespace {

class DecidedPlace : public testing_support::WorldTest {
 protected:
  engine::SceneObject& o = world().create_object("Race");
};

TEST_F(DecidedPlace, IsOneForAWinAndOneMoreThanTheCarsCountedAheadOtherwise) {
  auto& laps = o.add_component<lap_logic>();
  struct Case {
    int player, enemy1, enemy2;
    bool won;
    int place;
  };
  // The counters are crossed: a smaller counter is a car with more laps.
  const Case cases[] = {{2, 3, 3, true, 1}, {3, 2, 3, false, 2}, {4, 2, 3, false, 3}, {3, 2, 2, false, 3}};
  for (const Case& c : cases) {
    laps.Player = c.player;
    laps.Enemy1 = c.enemy1;
    laps.Enemy2 = c.enemy2;
    EXPECT_EQ(decided_place(&laps, c.won), c.place) << c.player << " " << c.enemy1 << " " << c.enemy2;
  }
  auto& one = o.add_component<lap_lodic_for1_enemy>();
  one.Player = 3;
  one.Enemy1 = 1;
  EXPECT_EQ(decided_place(&one, false), 2);
  // Alone there is no place to lose: a lost time trial has none.
  EXPECT_EQ(decided_place(&o.add_component<complete_lap>(), false), 0);
  EXPECT_EQ(decided_place(&o.add_component<complete_lap>(), true), 1);
  // Two cars at the same distance: the race went to the rival.
  EXPECT_EQ(decided_place(&o.add_component<Distance_measure>(), false), 2);
  auto& four = o.add_component<Laping_distance_measure>();
  four.positions = {9, 5, 7, 20};
  EXPECT_EQ(decided_place(&four, false), 3);
  EXPECT_EQ(decided_place(nullptr, false), 0);
}

// A race scene on one course with a fresh history, stepped by hand.
class RaceHistory : public testing::Test {
 protected:
  RaceHistory() {
    prefs::install(store_.get());
    prefs::install_results(results_.get());
    engine::log().clear();
  }
  ~RaceHistory() override {
    world_.reset();
    Mod_selection::mod = 0;
    prefs::install_results(nullptr);
    prefs::install(nullptr);
  }
  void load(int scene, const char* key, int level) {
    prefs::set_int(key, level);
    prefs::set_int("coin", 100);
    scenes::add_build_list(world_->scenes());
    world_->change_scene_now(scene);
    step();
  }
  void step() { world_->step(1.0 / 60); }
  static bool shown(const engine::Ref<engine::SceneObject>& p) { return p && p->active_self(); }
  bool result_shown() {
    UIManager* ui = UIManager::instance.get();
    return ui && (shown(ui->comp_pannel) || shown(ui->fail_pannel));
  }
  double race_to_result() {
    double t = 0;
    for (; t < 900 && !result_shown(); t += 1.0 / 60) step();
    return t;
  }

  std::unique_ptr<prefs::Store> store_ = prefs::Store::in_memory();
  std::unique_ptr<prefs::Results> results_ = prefs::results_in_memory();
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
};

TEST_F(RaceHistory, AWonLapRaceIsKeptOnceWithItsFastestLapAndTheReward) {
  load(2, "londonlevel", 0);  // laps against two
  auto* car = vehicle::active_player_vehicle(*world_);
  ASSERT_NE(car, nullptr);
  vehicle::add_computer_driver(car->object());
  const double raced = race_to_result();
  ASSERT_TRUE(shown(UIManager::instance->comp_pannel)) << "the autopilot lost after " << raced << " s";
  ASSERT_EQ(results_->all().size(), 1u);
  const prefs::RaceResult& r = results_->all()[0];
  EXPECT_EQ(r.scene, "London");
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.place, 1);
  // Decided when the clock ran out, a second before the panel.
  EXPECT_NEAR(r.seconds, 115, 1.1);
  ASSERT_TRUE(r.best_lap.has_value());
  EXPECT_GT(*r.best_lap, 20);
  EXPECT_LT(*r.best_lap, 60);
  // The reward comes with the panel; the record takes it in the frame after.
  step();
  EXPECT_EQ(results_->all()[0].coins, 500);
  // The double reward is the result's too.
  UIManager::instance->reward2x();
  step();
  EXPECT_EQ(results_->all()[0].coins, 1500);
  EXPECT_EQ(results_->all().size(), 1u);
}

TEST_F(RaceHistory, ASkippedFailureKeepsThePlaceTheRaceDecidedAndTheCoinsTheSkipPaid) {
  load(2, "londonlevel", 0);  // the player stands on the grid: both rivals do more laps
  race_to_result();
  ASSERT_TRUE(shown(UIManager::instance->fail_pannel));
  ASSERT_EQ(results_->all().size(), 1u);
  EXPECT_EQ(results_->all()[0].place, 3);
  EXPECT_FALSE(results_->all()[0].best_lap.has_value());
  EXPECT_EQ(results_->all()[0].coins, 0);
  UIManager::instance->skip();
  for (int i = 0; i < 90; ++i) step();
  ASSERT_TRUE(shown(UIManager::instance->comp_pannel));
  ASSERT_EQ(results_->all().size(), 1u);
  EXPECT_EQ(results_->all()[0].place, 3);
  EXPECT_EQ(results_->all()[0].coins, 500);
}

TEST_F(RaceHistory, ADistanceRaceHasNoLapTime) {
  load(2, "londonlevel", 1);  // nearest to the checkpoint, against one
  auto* car = vehicle::active_player_vehicle(*world_);
  ASSERT_NE(car, nullptr);
  vehicle::add_computer_driver(car->object());
  race_to_result();
  ASSERT_EQ(results_->all().size(), 1u);
  const prefs::RaceResult& r = results_->all()[0];
  EXPECT_EQ(r.level, 1);
  EXPECT_FALSE(r.best_lap.has_value());
  EXPECT_EQ(r.place == 1, shown(UIManager::instance->comp_pannel));
  EXPECT_TRUE(r.place == 1 || r.place == 2) << r.place;
}

}  // namespace
