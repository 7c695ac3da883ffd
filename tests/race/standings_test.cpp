// Waypoint progress of each car and the pairwise ranker.
#include "game/race/PositionCalculator.h"
#include "game/race/WayPointCalculator.h"
#include "platform/vehicle/waypoints.h"
#include "tests/support/fixture.h"

namespace {

// Puts cars on a course of four waypoints and checks how PositionCalculator counts a car's
// waypoints and how WayPointCalculator turns those counts into places. Cars are made before the
// ranker, and its table is read only after its half-second delay. The ranking tests then write
// currentWaypoint directly and run one frame for each change, so no car has to drive.
class Standings : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    auto& c = world().create_object("Waypoints Container");
    course = &c.add_component<vehicle::WaypointsContainer>();
    // Waypoints 1000 units apart: no car reaches one unless a test moves it there.
    for (int i = 0; i < 4; ++i) world().create_object("wp", &c).set_position({0, 0, 1000.0f * (i + 1)});
  }
  engine::SceneObject& car(const char* tag) {
    auto& o = world().create_object(tag);
    o.set_tag(tag);
    o.add_component<PositionCalculator>().waypointsContainer = course;
    return o;
  }
  PositionCalculator& calc(engine::SceneObject& o) { return *o.get_component<PositionCalculator>(); }
  WayPointCalculator& ranker(std::vector<std::string> names) {
    auto& r = world().create_object("ranker").add_component<WayPointCalculator>();
    r.NamesForPlayer = std::move(names);
    return r;
  }
  std::vector<int> places(const WayPointCalculator& r) {
    std::vector<int> out;
    for (const auto& d : r.PositionData) out.push_back(d.Position);
    return out;
  }
  vehicle::WaypointsContainer* course = nullptr;
};

TEST_F(Standings, TableIsBuiltHalfASecondAfterStartWithThePlayerLast) {
  car("Ai");
  car("Ai");
  car("Ai");
  auto& player = car("Player");
  auto& r = ranker({"Red", "Blue", "Green", "Me"});
  // 29 frames stay just under half a second at 60 frames per second; two more go past it.
  frames(29);
  EXPECT_TRUE(r.PositionData.empty());
  frames(2);
  ASSERT_EQ(r.PositionData.size(), 4u);
  // All cars are level at waypoint 0, so no pair is decided and each keeps the starting place,
  // which equals the number of cars.
  EXPECT_EQ(places(r), (std::vector<int>{4, 4, 4, 4}));
  EXPECT_EQ(r.PositionData[3].Name, "YOU");
  EXPECT_EQ(r.PositionData[0].Name, "Red");
  EXPECT_EQ(r.Ai.back().get(), &player);
  EXPECT_EQ(WayPointCalculator::instance.get(), &r);
}

TEST_F(Standings, PlacesMoveOneStepPerPassAndTiesKeepTheLastDecision) {
  auto& a = car("Ai");
  car("Ai");
  car("Ai");
  auto& player = car("Player");
  auto& r = ranker({"a", "b", "c", "p"});
  frames(31);
  calc(player).currentWaypoint = 1;
  frames(1);
  // Leading three rivals takes three off the starting place: 4 becomes 1.
  EXPECT_EQ(places(r), (std::vector<int>{4, 4, 4, 1}));
  calc(a).currentWaypoint = 1;
  frames(1);
  // The first car now beats two rivals, so 4 becomes 2. It is only level with the player, whose
  // earlier lead stands.
  EXPECT_EQ(places(r), (std::vector<int>{2, 4, 4, 1}));
  calc(a).currentWaypoint = 2;
  frames(1);
  EXPECT_EQ(places(r), (std::vector<int>{1, 4, 4, 2}));
  // Wrapping to 0 puts a car behind every car above index 0, even one a lap behind; against
  // the cars still at 0 the earlier decision stands.
  calc(a).currentWaypoint = 0;
  frames(1);
  // Only the pair with the player is decided anew, so these two swap places and the rest stay.
  EXPECT_EQ(places(r), (std::vector<int>{2, 4, 4, 1}));
}

TEST_F(Standings, WithoutComputerCarsThePlayerLeadsAlone) {
  car("Player");
  auto& r = ranker({});
  frames(31);
  ASSERT_EQ(r.PositionData.size(), 1u);
  EXPECT_EQ(r.PositionData[0].Name, "YOU");
  EXPECT_EQ(r.PositionData[0].Position, 1);
}

TEST_F(Standings, AWaypointCountsInsideTheRadiusWhateverTheHeight) {
  struct Case {
    engine::Vec3 at;
    int expected;
  };
  // The first waypoint is at (0, 0, 1000).
  const Case cases[] = {
      {{0, 0, 1000 - 39.9f}, 1},
      {{0, 0, 960}, 0},
      {{0, 5000, 1000 - 39.9f}, 1},
      {{30, -200, 1000 - 20}, 1},
  };
  // 39.9 short of the waypoint counts and exactly 40 does not, so the limit itself is outside.
  // Height is left out, and the last case, 30 and 20 off on the ground, is about 36 away.
  for (const auto& c : cases) {
    auto& o = car("Player");
    o.set_position(c.at);
    frames(1);
    EXPECT_EQ(calc(o).currentWaypoint, c.expected) << c.at.x << " " << c.at.y << " " << c.at.z;
    world().destroy(o);
  }
}

TEST_F(Standings, LapsAndTotalsGrowAtTheEndOfTheCourse) {
  auto& o = car("Player");
  for (int i = 0; i < 4; ++i) {
    o.set_position({0, 0, 1000.0f * (i + 1)});
    frames(1);
  }
  // The fourth waypoint wraps the index to 0 and adds a lap, while the total keeps its 4.
  EXPECT_EQ(calc(o).currentWaypoint, 0);
  EXPECT_EQ(calc(o).lap, 1);
  EXPECT_EQ(calc(o).totalWaypointPassed, 4);
}

TEST_F(Standings, MissingOrEmptyContainersAreReportedEveryFrame) {
  auto& o = world().create_object("lost");
  auto& p = o.add_component<PositionCalculator>();
  // The container is looked up by name, so renaming it hides it, and each of the three frames
  // reports the failure.
  world().find_object("Waypoints Container")->set_name("Elsewhere");
  frames(3);
  EXPECT_EQ(engine::log().count("Waypoints Container Couldn't Found!"), 3u);
  world().find_object("Elsewhere")->set_name("Waypoints Container");
  frames(1);
  EXPECT_EQ(p.waypointsContainer.get(), course);
  for (auto* wp : course->object().children()) world().destroy(*wp);
  frames(3);
  // Two reports out of three frames are enough, which leaves room for a frame that still sees the
  // destroyed waypoints.
  EXPECT_GE(engine::log().count("Waypoints Container Doesn't Have Any Waypoints!"), 2u);
  EXPECT_EQ(p.currentWaypoint, 0);
}

}  // namespace
