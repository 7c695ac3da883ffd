// Lap races and distance races deciding their result, and their pause operations.
#include "game/race/Distance_measure.h"
#include "game/race/LEVEL.h"
#include "game/race/Laping_distance_measure.h"
#include "game/race/complete_lap.h"
#include "game/race/lap_lodic_for1_enemy.h"
#include "game/race/lap_logic.h"
#include "game/race/position_with2_Enemies.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/fixture.h"

namespace {

// Builds small races by hand, without loading a scene, and calls the operations that decide, pause
// and resume them. SetUp makes a LEVEL whose two events count wins and losses, and a GameManager
// holding the player's car, to which each race is linked through obj. Calling a race's result
// operation fires one of those events, so tests compare the counters before and after. The
// distance races also need to be started and given a frame after each move before their place
// labels change.
class Results : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    auto& level_obj = world().create_object("LEVEL");
    level = &level_obj.add_component<LEVEL>();
    level->Oncomplete.bind("won", [this] { ++won; });
    level->onfail.bind("lost", [this] { ++lost; });
    gm = &world().create_object("GameManager").add_component<GameManager>();
    gm->player = &car("player");
    gm->player_txt = &label();
    // One frame runs so that the level and the manager have started before a race refers to them.
    frames(1);
  }
  engine::SceneObject& car(const char* name) {
    auto& c = world().create_object(name);
    c.add_component<vehicle::CarController>();
    // The race operations switch this child on and off and sounds() dereferences it, so each car
    // needs one.
    world().create_object("All Audio Sources", &c);
    return c;
  }
  ui::Label& label() { return world().create_object("label").add_component<ui::Label>(); }
  bool sounds(engine::SceneObject* c) { return vehicle::sound_child(*c)->active_self(); }
  bool frozen(engine::SceneObject* c) { return vehicle::is_kinematic(*c); }
  engine::SceneObject& at(const char* name, engine::Vec3 p) {
    auto& o = world().create_object(name);
    o.set_position(p);
    return o;
  }
  LEVEL* level = nullptr;
  GameManager* gm = nullptr;
  int won = 0, lost = 0;
};

TEST_F(Results, LapRaceAgainstTwoIsWonWithTheSmallestCounterTiesIncluded) {
  struct Case {
    int player, e1, e2;
    bool win;
  };
  // The lowest counter wins and a tie counts for the player: 2 against 2 and 3 is a win, while 3
  // against 2 and 3 is a loss because the first rival is lower.
  const Case cases[] = {{2, 3, 3, true}, {3, 2, 3, false}, {2, 2, 3, true},
                        {0, 0, 0, true}, {1, 0, 5, false}, {2, 3, 1, false}};
  for (const auto& c : cases) {
    auto& lap = world().create_object("lap").add_component<lap_logic>();
    lap.obj = gm;
    lap.Enemy_vehical1 = &car("e1");
    lap.Enemy_vehical2 = &car("e2");
    // The fourth entry, -1, is lower than any counter in the table. Were it taken for a
    // competitor, the player's 2 against 3 and 3 would be lost.
    lap.position = {9, 9, 9, -1};  // a scene with a longer work array must not change the result
    lap.Player = c.player;
    lap.Enemy1 = c.e1;
    lap.Enemy2 = c.e2;
    // All cases share one pair of counters, so each case looks at the change and not at the total.
    int w = won, l = lost;
    lap.results();
    EXPECT_EQ(won - w, c.win ? 1 : 0) << c.player << " " << c.e1 << " " << c.e2;
    EXPECT_EQ(lost - l, c.win ? 0 : 1);
    EXPECT_FALSE(sounds(gm->player.get()));
    EXPECT_FALSE(sounds(lap.Enemy_vehical2.get()));
  }
}

TEST_F(Results, CountersShowAsPlainNumbers) {
  auto& lap = world().create_object("lap").add_component<lap_logic>();
  lap.player_txt = &label();
  lap.enemy2_txt = &label();
  lap.Setplayer();
  lap.Setplayer();
  lap.setenemy2();
  // Each call adds one and rewrites the label as a whole number; the first rival, never raised,
  // still reads 0.
  EXPECT_EQ(lap.player_txt->text, "2");
  EXPECT_EQ(lap.enemy2_txt->text, "1");
  EXPECT_EQ(lap.getplayer(), 2);
  EXPECT_EQ(lap.getEnemy1(), 0);
}

TEST_F(Results, LapRaceAgainstOneAndAlone) {
  auto& one = world().create_object("one").add_component<lap_lodic_for1_enemy>();
  one.obj = gm;
  one.Enemy_vehical1 = &car("e");
  // Level counters win against a single rival too.
  one.Player = 1;
  one.Enemy1 = 1;
  one.results();
  EXPECT_EQ(won, 1);

  auto& alone = world().create_object("alone").add_component<complete_lap>();
  alone.obj = gm;
  prefs::set_int("l1", 1);
  for (int n = 1; n <= 3; ++n) {
    alone.Setplayer();
    // Each lap leaves 4 under "l1", replacing the 1 stored before the loop.
    EXPECT_EQ(prefs::get_int("l1"), 4);
    int w = won;
    alone.results();
    // Only exactly two laps win. One is too few and three are too many, which gives the two losses
    // checked after the loop; the race against one rival added none.
    EXPECT_EQ(won - w, n == 2 ? 1 : 0) << n;
  }
  EXPECT_EQ(lost, 2);
}

TEST_F(Results, PauseAndResumeFreezeAndReleaseEveryCar) {
  auto& lap = world().create_object("lap").add_component<lap_logic>();
  lap.obj = gm;
  lap.Enemy_vehical1 = &car("e1");
  lap.Enemy_vehical2 = &car("e2");
  auto* player = gm->player.get();
  lap.soundsoff();
  for (auto* c : {player, lap.Enemy_vehical1.get(), lap.Enemy_vehical2.get()}) {
    EXPECT_TRUE(frozen(c));
    EXPECT_FALSE(sounds(c));
  }
  // Against two rivals, pausing also takes control away from the player, besides freezing and
  // silencing the cars, and soundson has to give it back.
  EXPECT_FALSE(vehicle::controller_of(*player)->canControl);
  lap.soundson();
  for (auto* c : {player, lap.Enemy_vehical1.get(), lap.Enemy_vehical2.get()}) {
    EXPECT_FALSE(frozen(c));
    EXPECT_TRUE(sounds(c));
  }
  EXPECT_TRUE(vehicle::controller_of(*player)->canControl);

  // Against one car the controller is left alone.
  auto& one = world().create_object("one").add_component<lap_lodic_for1_enemy>();
  one.obj = gm;
  one.Enemy_vehical1 = &car("e");
  one.soundsoff();
  EXPECT_TRUE(frozen(player));
  EXPECT_TRUE(vehicle::controller_of(*player)->canControl);
  one.soundson();
  EXPECT_FALSE(frozen(player));

  auto& alone = world().create_object("alone").add_component<complete_lap>();
  alone.obj = gm;
  // The race without rivals has its own pair of calls for freezing and releasing the player's car.
  alone.playerkinematic();
  EXPECT_TRUE(frozen(player));
  alone.Applygravity();
  EXPECT_FALSE(frozen(player));
}

TEST_F(Results, DistanceRaceRanksByDistanceToTheCheckpoint) {
  auto& d = world().create_object("dist").add_component<Distance_measure>();
  d.obj = gm;
  d.targets = {&at("cp0", {0, 0, 0}), &at("cp1", {100, 0, 0})};
  d.player2 = &car("rival");
  d.Enemy_vehical = d.player2;
  d.p2 = &label();
  auto& fx = world().create_object("fx").add_component<anim::Particles>();
  d.particles = {&fx};
  // p1 is not assigned in this test; the component has filled it in by the time the ranking is
  // read.
  frames(1);
  d.setStart(true);
  // Measured from the checkpoint at 0, the player is 10 away and the rival 25, so the player is
  // first.
  gm->player->set_position({10, 0, 0});
  d.player2->set_position({25, 0, 0});
  frames(1);
  EXPECT_EQ(d.p1->text, "1");
  EXPECT_EQ(d.p2->text, "2");
  // The next checkpoint counts from the next frame on.
  d.SetTarget();
  // Measured from the checkpoint at 100, the player is 90 away and the rival 75, so the places
  // swap although no car has moved.
  frames(1);
  EXPECT_EQ(d.p1->text, "2");
  // Now 5 away against 75, the player leads again. The extra frame is needed because Results
  // decides by the last ranking made.
  gm->player->set_position({95, 0, 0});
  frames(1);
  d.Results();
  EXPECT_EQ(won, 1);
  EXPECT_EQ(fx.plays, 1);
  // Ending the race blanks the place label and lowers isstart along with it.
  EXPECT_EQ(d.p1->text, "");
  EXPECT_FALSE(d.isstart);
  EXPECT_FALSE(vehicle::controller_of(*d.player2)->sound_on);
}

TEST_F(Results, DistanceRaceTiesAndEarlyEndsAreFailures) {
  auto& d = world().create_object("dist").add_component<Distance_measure>();
  d.obj = gm;
  d.targets = {&at("cp0", {0, 0, 0})};
  d.player2 = &car("rival");
  d.p2 = &label();
  frames(1);
  d.Results();  // no frame of ranking: both places 0
  EXPECT_EQ(lost, 1);
  d.setStart(true);
  gm->player->set_position({12, 0, 0});
  // Both cars are 12 from the checkpoint, on different axes, so both show place 1. This race needs
  // a clear lead, so the shared first place is a loss, unlike a tie in the lap races.
  d.player2->set_position({0, 0, -12});
  frames(1);
  EXPECT_EQ(d.p1->text, "1");
  EXPECT_EQ(d.p2->text, "1");
  d.Results();
  EXPECT_EQ(lost, 2);
  // Past the last checkpoint the index stays on it.
  d.SetTarget();
  EXPECT_EQ(d.current_target.get(), d.targets[0].get());
}

TEST_F(Results, FourCarDistanceRaces) {
  auto& cp = at("cp", {0, 0, 0});
  auto& p = world().create_object("p").add_component<position_with2_Enemies>();
  p.obj = gm;
  p.targets = {&cp};
  p.player2 = &car("a");
  p.player3 = &car("b");
  p.player4 = &car("c");
  p.Enemy_vehical = p.player2;
  p.Enemy_vehical1 = p.player3;
  p.Enemy_vehical2 = p.player4;
  p.p1 = &label();
  p.p2 = &label();
  p.p3 = &label();
  p.p4 = &label();
  frames(1);
  p.setStart(true);
  gm->player->set_position({5, 0, 0});
  p.player2->set_position({9, 0, 0});
  p.player3->set_position({7, 0, 0});
  p.player4->set_position({20, 0, 0});
  frames(1);
  // The distances are 5, 9, 7 and 20, and the labels are joined in car order, which gives places
  // 1, 3, 2 and 4.
  EXPECT_EQ(p.p1->text + p.p2->text + p.p3->text + p.p4->text, "1324");
  p.Results();
  EXPECT_EQ(won, 1);
  EXPECT_EQ(p.p4->text, "");

  auto& l = world().create_object("l").add_component<Laping_distance_measure>();
  l.obj = gm;
  l.targets = {&cp};
  // The second race reuses the same cars where they stand, so only the car moved below changes its
  // distance.
  l.player2 = p.player2;
  l.player3 = p.player3;
  l.player4 = p.player4;
  l.p1 = &label();
  l.p2 = &label();
  l.p3 = &label();
  l.p4 = &label();
  l.Enemy_vehical1 = p.player2;
  frames(1);
  l.setStart(true);
  p.player2->set_position({-5, 0, 0});  // tied with the player for the lead
  frames(1);
  EXPECT_EQ(l.p1->text, "1");
  l.Results();
  // Here a shared lead wins: the player and the first rival are both 5 away and both in place 1.
  EXPECT_EQ(won, 2);
  EXPECT_EQ(l.p1->text, "");
  // The car 7 away has two cars nearer than itself, so it is third and place 2 stays empty.
  EXPECT_EQ(l.p3->text, "3");  // the last two labels stay on screen
  EXPECT_EQ(gm->player_txt->text, "");

  // Ended before any ranking, the four-car races go to the player.
  auto& early = world().create_object("early").add_component<Laping_distance_measure>();
  early.obj = gm;
  // Only obj is set, so Results must also cope with having no cars, labels or checkpoints.
  early.Results();
  EXPECT_EQ(won, 3);
}

}  // namespace
