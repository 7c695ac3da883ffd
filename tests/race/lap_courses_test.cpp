// Every lap race of the game on the autopilot until the clock ends: the
// counters count whole laps (the grid stands past the lap line), crossed as the
// scene wires them, and the line at the top of the screen names whoever has
// driven the most laps.
#include <algorithm>
#include <map>

#include <gmock/gmock.h>

#include "game/race/LapLead.h"
#include "game/race/RaceResult.h"
#include "game/race/complete_lap.h"
#include "game/race/lap_lodic_for1_enemy.h"
#include "game/race/lap_logic.h"
#include "tests/race/race_courses.h"

namespace {

using race_courses::RaceCourse;

class LapCourse : public race_courses::RaceTest {};

TEST_P(LapCourse, CountersCountWholeLapsAndTheLeadLineNamesTheLeader) {
  load();
  vehicle::add_computer_driver(player_->object());
  engine::SceneObject* finish = nullptr;
  for (const auto& o : world().objects())
    if (o->name() == "Finish" && o->parent() && o->parent()->active_in_hierarchy()) finish = o.get();
  ASSERT_NE(finish, nullptr);
  // The clock's end opens the finish and decides the race in the same frame.
  double raced = 0;
  while (!finish->active_self() && raced < 300) {
    step();
    raced += 1.0 / 60;
  }
  ASSERT_TRUE(finish->active_self()) << "the clock never ended";

  // Laps as each car's driver counts them: past its start having covered most
  // of the course.
  std::map<std::string, int> laps;
  for (auto* d : world().find_components<vehicle::ComputerDriver>())
    if (d->is_active_and_enabled())
      laps[d->object().tag() == "Player" ? "YOU" : d->object().name()] = d->laps;
  const int you = laps["YOU"];
  EXPECT_GE(you, 1) << "the autopilot drove no lap";
  int best_rival = -1;
  std::string leader;
  const std::string lead_text = active<LapLead>() ? active<LapLead>()->label->text : "";
  if (auto* r = active<lap_logic>()) {
    const int viper = laps["Viper"], blaze = laps["Blaze"];
    EXPECT_EQ(r->getplayer(), viper + blaze);
    EXPECT_EQ(r->getEnemy1(), you + blaze);
    EXPECT_EQ(r->getEnemy2(), you + viper);
    best_rival = std::max(viper, blaze);
    leader = viper > blaze ? "VIPER" : blaze > viper ? "BLAZE" : "VIPER AND BLAZE";
  } else if (auto* r1 = active<lap_lodic_for1_enemy>()) {
    EXPECT_EQ(r1->getplayer(), laps["Viper"]);
    EXPECT_EQ(r1->getEnemy1(), you);
    best_rival = laps["Viper"];
    leader = "VIPER";
  } else {
    auto* alone = active<complete_lap>();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getplayer(), you);
    EXPECT_EQ(you, 2) << "the clock leaves no time for exactly two laps at the "
                         "autopilot's pace";
  }
  if (best_rival >= 0) {
    if (you > best_rival)
      EXPECT_THAT(lead_text, testing::StartsWith("YOU LEAD BY"));
    else if (you == best_rival)
      EXPECT_THAT(lead_text, testing::EndsWith("TIES GO TO YOU"));
    else
      EXPECT_THAT(lead_text, testing::StartsWith(leader + " LEAD"));
  }

  while (!result_shown() && raced < 310) {
    step();
    raced += 1.0 / 60;
  }
  ASSERT_TRUE(result_shown());
  // Most laps wins, a tie included; alone, exactly two laps win.
  EXPECT_EQ(won(), best_rival >= 0 ? you >= best_rival : you == 2);

  // The result panel lists every car with the laps its driver drove, the winner first.
  auto* result = active<RaceResult>();
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->rows.size(), laps.size());
  std::map<std::string, int> by_name;  // the panel's names are upper case
  for (const auto& [name, n] : laps) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    by_name[upper] = n;
  }
  for (const auto& row : result->rows) {
    ASSERT_TRUE(by_name.count(row.Name)) << row.Name;
    const int n = by_name[row.Name];
    EXPECT_EQ(row.Detail, std::to_string(n) + (n == 1 ? " LAP" : " LAPS"));
  }
  if (best_rival >= 0) {
    EXPECT_EQ(result->rows.front().Name == "YOU", won());
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, LapCourse, testing::ValuesIn(race_courses::all([](scenes::Race r) {
                           return !race_courses::is_distance(r);
                         })),
                         race_courses::name_of);

}  // namespace
