// The course's direction in a race: the lap line's crossings that count, and the wrong-way
// warning.
#include "game/race/GameManager.h"
#include "game/race/LapLineCrossing.h"
#include "game/race/WrongWay.h"
#include "platform/vehicle/waypoints.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

// A lap line at the origin facing +z, and a car that the cases move about it.
class LapLine : public testing_support::WorldTest {
 protected:
  // A new line with its own filter for the car.
  void new_line() {
    auto& line = world().create_object("Lap Line");
    crossing = &line.add_component<LapLineCrossing>();
    crossing->line = &line;
    crossing->car = &car;
    fired = 0;
    crossing->OnLap.bind("count", [this] { ++fired; });
  }
  // Each step: "e" enters or "x" leaves the line with the car `z` metres past it.
  void drive(const std::vector<std::pair<char, float>>& steps) {
    for (auto [what, z] : steps) {
      car.set_position(Vec3(1, 0, z));
      what == 'e' ? crossing->Enter() : crossing->Exit();
    }
  }

  engine::SceneObject& car = world().create_object("Car");
  LapLineCrossing* crossing = nullptr;
  int fired = 0;
};

TEST_F(LapLine, CountsOnlyCrossingsThatTakeTheCarFurtherRound) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, float>> steps;
    int laps, crossings;
  };
  const Case cases[] = {
      {"a forward crossing counts as it enters", {{'e', -3}, {'x', 3}}, 1, 1},
      {"two laps", {{'e', -3}, {'x', 3}, {'e', -3}, {'x', 3}}, 2, 2},
      {"a backward crossing does not count", {{'e', 3}, {'x', -3}}, 0, -1},
      {"backwards and forwards again pays it back", {{'e', 3}, {'x', -3}, {'e', -3}, {'x', 3}}, 0, 0},
      {"after paying back, the next lap counts",
       {{'e', 3}, {'x', -3}, {'e', -3}, {'x', 3}, {'e', -3}, {'x', 3}},
       1,
       1},
      {"nosing in and backing out, then crossing, counts once",
       {{'e', -3}, {'x', -3}, {'e', -3}, {'x', 3}},
       1,
       1},
      {"rocking across the line counts once",
       {{'e', -3}, {'x', 3}, {'e', 3}, {'x', -3}, {'e', -3}, {'x', 3}},
       1,
       1},
      {"reversing in and driving out ahead changes nothing", {{'e', 3}, {'x', 3}}, 0, 0},
      {"put far away while on the line: the crossing stands", {{'e', -3}, {'x', -60}}, 1, 1},
      {"a second enter without leaving counts nothing more", {{'e', -3}, {'e', -1}, {'x', 3}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    new_line();
    drive(c.steps);
    EXPECT_EQ(fired, c.laps);
    EXPECT_EQ(crossing->laps, c.laps);
    EXPECT_EQ(crossing->crossings, c.crossings);
  }
}

TEST_F(LapLine, WithoutACarOfItsOwnFollowsThePlayersCar) {
  new_line();
  auto& gm = world().create_object("Game Manager").add_component<GameManager>();
  auto& player = world().create_object("Player");
  gm.player = &player;
  crossing->car = nullptr;
  crossing->obj = &gm;
  player.set_position(Vec3(0, 0, -3));
  crossing->Enter();
  player.set_position(Vec3(0, 0, 3));
  crossing->Exit();
  EXPECT_EQ(fired, 1);
  // With no car at all, nothing happens.
  gm.player = nullptr;
  crossing->Enter();
  crossing->Exit();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(crossing->crossings, 1);
}

// The player's car on a long straight heading +z (a rectangle 200 m a side), moved by hand.
class WrongWayWarning : public testing_support::WorldTest {
 protected:
  WrongWayWarning() {
    auto& course = world().create_object("Waypoints Container").add_component<vehicle::WaypointsContainer>();
    course.points = {Vec3(0, 0, 0), Vec3(0, 0, 200), Vec3(200, 0, 200), Vec3(200, 0, 0)};
    auto& gm = world().create_object("Game Manager").add_component<GameManager>();
    gm.player = &car;
    car.set_position(Vec3(0, 0, 100));
    auto& w = world().create_object("Race").add_component<WrongWay>();
    w.obj = &gm;
    w.waypointsContainer = &course;
    w.warning = &warning;
    warning.set_active(false);
    frames(1);
  }
  // Moves the car at `speed` m/s along +z (negative: against the course) for `seconds`, facing
  // the course direction or against it.
  void drive(float speed, bool facing_course, double seconds) {
    car.set_rotation(glm::angleAxis(facing_course ? 0.0f : glm::pi<float>(), Vec3(0, 1, 0)));
    const int n = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < n; ++i) {
      car.set_position(car.position() + Vec3(0, 0, speed / 60));
      frames(1);
    }
  }
  bool shown() const { return warning.active_self(); }

  engine::SceneObject& car = world().create_object("Player Car");
  engine::SceneObject& warning = world().create_object("Wrong Way");
};

TEST_F(WrongWayWarning, ShowsAfterTwoSecondsAgainstTheCourseUntilTheCarTurnsRound) {
  drive(-8, false, 1.9);
  EXPECT_FALSE(shown());
  drive(-8, false, 0.2);
  EXPECT_TRUE(shown());
  // Standing, still facing the wrong way: it stays up.
  drive(0, false, 3);
  EXPECT_TRUE(shown());
  // Turned round where it stands.
  drive(0, true, 1.0 / 60);
  EXPECT_FALSE(shown());
  // Again, then driving off the right way clears it at once.
  drive(-8, false, 2.5);
  EXPECT_TRUE(shown());
  drive(8, true, 1.0 / 60);
  EXPECT_FALSE(shown());
}

TEST_F(WrongWayWarning, CountsOnlyUnbrokenDrivingAgainstTheCourse) {
  struct Case {
    const char* what;
    std::vector<std::tuple<float, bool, double>> legs;  // speed, facing the course, seconds
    bool shown;
  };
  const Case cases[] = {
      {"backing up counts", {{-4, true, 2.2}}, true},
      {"creeping backwards slower than 1 m/s does not", {{-0.5f, false, 5}}, false},
      {"driving the right way in between starts the count again",
       {{-8, false, 1.5}, {8, true, 0.2}, {-8, false, 1.5}},
       false},
      {"a spin that stops facing the wrong way keeps the count",
       {{-8, false, 1.5}, {0, false, 1}, {-8, false, 0.6}},
       true},
      {"a stop facing the right way starts the count again",
       {{-4, true, 1.5}, {0, true, 1}, {-4, true, 1.5}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive(8, true, 0.1);  // going the right way: nothing counted
    ASSERT_FALSE(shown());
    for (auto [speed, facing, seconds] : c.legs) drive(speed, facing, seconds);
    EXPECT_EQ(shown(), c.shown);
  }
}

TEST_F(WrongWayWarning, AJumpOfTheCarStartsTheCountAgain) {
  drive(-8, false, 1.9);
  car.set_position(car.position() + Vec3(0, 0, -40));  // put back onto the course, say
  frames(1);
  drive(-8, false, 1.9);
  EXPECT_FALSE(shown());
  drive(-8, false, 0.2);
  EXPECT_TRUE(shown());
}

TEST_F(WrongWayWarning, PausedTimeDoesNotCount) {
  drive(-8, false, 1.9);
  world().set_time_scale(0);
  for (int i = 0; i < 120; ++i) frames(1);
  EXPECT_FALSE(shown());
  world().set_time_scale(1);
  drive(-8, false, 0.2);
  EXPECT_TRUE(shown());
}

}  // namespace
