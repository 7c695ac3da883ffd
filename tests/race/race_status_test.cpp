// Where the player stands, as the race screen and the result panels say it: laps and places
// from the lap races' crossed counters, the lap line's text, the goal line and the race time.
#include <cmath>

#include "game/race/LapText.h"
#include "game/race/RaceResult.h"
#include "game/race/race_reading.h"
#include "scenes/race_status.h"
#include "tests/support/fixture.h"

namespace {

// Counters crossed as the courses cross them: each car's lap raises every other car's counter.
std::vector<int> crossed(const std::vector<int>& laps) {
  std::vector<int> counters(laps.size(), 0);
  for (std::size_t i = 0; i < laps.size(); ++i)
    for (std::size_t j = 0; j < laps.size(); ++j)
      if (j != i) counters[j] += laps[i];
  return counters;
}

TEST(RaceReading, LapsAndPlacesComeBackFromTheCrossedCounters) {
  struct Case {
    std::vector<int> laps;    // the player first
    std::vector<int> places;  // as the race decides them
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 2, 2}},  // all level: the tie goes to the player, the rivals share
      {{2, 1, 3}, {2, 3, 1}}, {{3, 3, 1}, {1, 2, 3}}, {{1, 2, 2}, {3, 1, 1}},
      {{4, 2}, {1, 2}},       {{2, 2}, {1, 2}},       {{1, 5}, {2, 1}},
  };
  for (const auto& c : cases) {
    const std::vector<int> counters = crossed(c.laps);
    EXPECT_EQ(laps_from_crossed_counters(counters), c.laps);
    EXPECT_EQ(places_by_counters(counters), c.places);
  }
  // A counter raised by hand out of step with the others never reads as negative laps.
  for (int laps : laps_from_crossed_counters({9, 0, 0})) EXPECT_GE(laps, 0);
  EXPECT_EQ(laps_from_crossed_counters({3}), std::vector<int>{3});
}

TEST(RaceReading, NothingToReadFromWhatIsNotARace) {
  EXPECT_EQ(read_race(nullptr).kind, RaceReading::Kind::none);
}

TEST(LapText, SaysTheLapThePlayerIsOnAndWhenTheExactLapsAreIn) {
  const struct {
    int laps, needed;
    const char* text;
  } cases[] = {{0, 0, "LAP 1"},   {4, 0, "LAP 5"},          {0, 2, "LAP 1/2"},
               {1, 2, "LAP 2/2"}, {2, 2, "LAPS DONE: 2/2"}, {3, 2, "TOO MANY LAPS: 3/2"}};
  for (const auto& c : cases) EXPECT_EQ(lap_text(c.laps, c.needed), c.text);
}

TEST(RaceGoal, SaysWhatEachRaceAsks) {
  using scenes::Race;
  EXPECT_EQ(scenes::goal_of(Race::lap_vs2, {"Viper", "Blaze"}), "Finish ahead of Viper and Blaze");
  EXPECT_EQ(scenes::goal_of(Race::lap_vs1, {"Viper"}), "Finish ahead of Viper");
  EXPECT_EQ(scenes::goal_of(Race::lap_alone, {}), "Complete exactly 2 laps");
  for (Race r : {Race::distance_vs1, Race::distance_vs3, Race::position_vs3})
    EXPECT_EQ(scenes::goal_of(r, {"Viper", "Blaze", "Ghost"}),
              "Be closest to the checkpoint when the clock ends");
}

TEST(RaceResult, RaceTimesReadAsMinutesSecondsAndTenths) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "00:00.0"},     {115.0167, "01:55.0"}, {59.96, "01:00.0"},       {600.04, "10:00.0"},
               {75.55, "01:15.6"}, {-3, "00:00.0"},       {std::nan(""), "00:00.0"}};
  for (const auto& c : cases) EXPECT_EQ(race_time_text(c.seconds), c.text) << c.seconds;
}

}  // namespace
