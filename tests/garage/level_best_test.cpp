// The player's best on the garage's level buttons, from the results history.
#include <gtest/gtest.h>

#include "game/garage/CanvasManager.h"
#include "game/garage/LevelBest.h"
#include "game/garage/SoundManager.h"
#include "platform/prefs/results.h"
#include "scenes/build_list.h"
#include "tests/support/fixture.h"

namespace {

TEST(LevelBestText, PlacesAndLapTimes) {
  // 11, 12 and 113 take TH although they end in 1, 2 and 3, while 21 and 102 follow their last
  // digit. Place 0 gives no text.
  const std::pair<int, const char*> places[] = {{0, ""},        {1, "1ST"},    {2, "2ND"},   {3, "3RD"},
                                                {4, "4TH"},     {11, "11TH"},  {12, "12TH"}, {21, "21ST"},
                                                {102, "102ND"}, {113, "113TH"}};
  for (auto [place, text] : places) EXPECT_EQ(garage::place_text(place), text) << place;
  // Tenths are rounded before the minutes are split off: 59.96 becomes 60.0 and must read 1:00.0,
  // not 0:60.0. 41.25 is an exact tie and goes up. A negative time gives no text.
  const std::pair<double, const char*> laps[] = {{41.25, "0:41.3"}, {59.96, "1:00.0"},  {65, "1:05.0"},
                                                 {0.04, "0:00.0"},  {600.0, "10:00.0"}, {-1, ""}};
  for (auto [seconds, text] : laps) EXPECT_EQ(garage::lap_time_text(seconds), text) << seconds;
}

class LevelList : public testing_support::WorldTest {
 protected:
  LevelList() {
    SoundManager::instance.reset();
    CanvasManager::instance.reset();
    // The history is a member, so it exists before this body runs, and it is in place before any
    // test loads the garage.
    prefs::install_results(results.get());
    scenes::add_build_list(world().scenes());
  }
  // Withdrawn here because the member is destroyed right after this body.
  ~LevelList() override { prefs::install_results(nullptr); }
  // Levels count from 0, so level 0 belongs to the button "Level 1". An empty lap stands for a
  // race without a timed lap.
  void add(const char* scene, int level, int place, std::optional<double> lap) {
    prefs::RaceResult r;
    r.scene = scene;
    r.level = level;
    r.place = place;
    r.seconds = 100;
    r.best_lap = lap;
    results->add(r);
  }
  // Looks up list, button and line in turn and passes a null along, so a missing object gives
  // "(absent)" while a label with nothing to say gives "".
  std::string text(const char* list, const char* button, const char* line) {
    auto* o = world().find_object(list);
    o = o ? o->find_descendant(button) : nullptr;
    o = o ? o->find_descendant(line) : nullptr;
    auto* l = o ? o->get_component<ui::Label>() : nullptr;
    return l ? l->text : "(absent)";
  }
  std::unique_ptr<prefs::Results> results = prefs::results_in_memory();
};

TEST_F(LevelList, ShowsTheBestPlaceAndTheFastestLapOfEachLevelRaced) {
  add("London", 0, 3, 44.0);
  add("London", 0, 2, std::nullopt);
  // Place 0 does not count as a best place, but the lap does. Place and lap are chosen separately:
  // level 1 shows 2ND from the second race and 39.96 s, rounded to 0:40.0, from this one.
  add("London", 0, 0, 39.96);
  add("London", 1, 1, std::nullopt);  // nearest to the checkpoint: no laps
  // Better than London's results on both counts, so it would show up there if the scenes were
  // mixed.
  add("Shanghai", 0, 1, 30.0);
  add("SampleScene", 0, 2, 50.5);
  prefs::set_int("showlondonlevel", 2);  // levels 1 to 3 open
  world().load_scene("Garage");
  frames(2);
  CanvasManager::instance->SelectChapter(0);
  frames(1);
  EXPECT_EQ(text("LONDON Levels", "Level 1", "Best Place"), "BEST: 2ND");
  EXPECT_EQ(text("LONDON Levels", "Level 1", "Best Lap"), "BEST LAP: 0:40.0");
  EXPECT_EQ(text("LONDON Levels", "Level 2", "Best Place"), "BEST: 1ST");
  EXPECT_EQ(text("LONDON Levels", "Level 2", "Best Lap"), "");
  // Open but not raced yet, so both lines exist and are empty.
  EXPECT_EQ(text("LONDON Levels", "Level 3", "Best Place"), "");
  EXPECT_EQ(text("LONDON Levels", "Level 3", "Best Lap"), "");
  // A locked level says nothing under its lock, whatever the history holds.
  add("London", 3, 1, std::nullopt);
  // The texts are filled in when a chapter opens, so the list is closed and opened again to take
  // in the new result.
  CanvasManager::instance->Back1();
  CanvasManager::instance->SelectChapter(0);
  frames(1);
  EXPECT_EQ(text("LONDON Levels", "Level 4", "Best Place"), "");
  // A race won since the list last opened shows the next time it opens.
  CanvasManager::instance->Back1();
  add("London", 2, 1, 35.0);
  CanvasManager::instance->SelectChapter(0);
  frames(1);
  EXPECT_EQ(text("LONDON Levels", "Level 3", "Best Place"), "BEST: 1ST");
  EXPECT_EQ(text("LONDON Levels", "Level 3", "Best Lap"), "BEST LAP: 0:35.0");
  CanvasManager::instance->Back1();
  CanvasManager::instance->SelectChapter(3);
  frames(1);
  // The Winter button reads the results stored under "SampleScene", level 0; Desert has none and
  // stays empty.
  EXPECT_EQ(text("Winter Desert Levels", "Winter", "Best Place"), "BEST: 2ND");
  EXPECT_EQ(text("Winter Desert Levels", "Winter", "Best Lap"), "BEST LAP: 0:50.5");
  EXPECT_EQ(text("Winter Desert Levels", "Desert", "Best Place"), "");
}

}  // namespace
