// The line that says who is ahead in a lap race, from the crossed counters (each car's counter
// holds its rivals' laps).
#include "game/race/LapLead.h"
#include "tests/support/fixture.h"

namespace {

TEST(LapLead, SaysWhoIsAheadAndByHowManyLaps) {
  const std::vector<std::string> two = {"Viper", "Blaze"};
  struct Case {
    int player;
    std::vector<int> rivals;
    const char* text;
    int margin;
  };
  const Case cases[] = {
      {0, {0, 0}, "ALL LEVEL - TIES GO TO YOU", 0},
      {1, {2, 1}, "LEVEL WITH BLAZE - TIES GO TO YOU", 0},
      {1, {2, 3}, "YOU LEAD BY 1 LAP", 1},
      {2, {5, 4}, "YOU LEAD BY 2 LAPS", 2},
      {3, {2, 3}, "VIPER LEADS BY 1 LAP", -1},
      {4, {3, 1}, "BLAZE LEADS BY 3 LAPS", -3},
      {3, {1, 1}, "VIPER AND BLAZE LEAD BY 2 LAPS", -2},
  };
  for (const auto& c : cases) {
    LapLeadLine line = lap_lead(c.player, c.rivals, two);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.margin, c.margin) << c.text;
  }
  EXPECT_EQ(lap_lead(0, {1}, {"Viper"}).text, "YOU LEAD BY 1 LAP");
  EXPECT_EQ(lap_lead(1, {1}, {"Viper"}).text, "LEVEL WITH VIPER - TIES GO TO YOU");
  EXPECT_EQ(lap_lead(2, {0}, {}).text, "RIVAL 1 LEADS BY 2 LAPS");
}

class LapLeadInARace : public testing_support::WorldTest {};

TEST_F(LapLeadInARace, FollowsTheRacesCountersAndColoursTheLine) {
  auto& obj = world().create_object("Race");
  auto& race = obj.add_component<lap_logic>();
  auto& lead = obj.add_component<LapLead>();
  lead.race = &race;
  lead.rivals = {"Viper", "Blaze"};
  lead.label = &world().create_object("Lead").add_component<ui::Label>();
  frames(1);
  EXPECT_EQ(lead.label->text, "ALL LEVEL - TIES GO TO YOU");
  // Viper crosses the line: its lap counts against the player and Blaze.
  race.Setplayer();
  race.setenemy2();
  frames(1);
  EXPECT_EQ(lead.label->text, "VIPER LEADS BY 1 LAP");
  EXPECT_GT(lead.label->color.r, lead.label->color.g);
  // The player crosses twice.
  for (int i = 0; i < 2; ++i) {
    race.setenemy1();
    race.setenemy2();
  }
  frames(1);
  EXPECT_EQ(lead.label->text, "YOU LEAD BY 1 LAP");
  EXPECT_GT(lead.label->color.g, lead.label->color.r);
}

}  // namespace
