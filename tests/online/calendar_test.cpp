// The seven-day reward calendar.
#include <gtest/gtest.h>

#include "game/online/DailyRewardNew.h"
#include "platform/notify/notifications.h"
#include "platform/prefs/store.h"
#include "tests/online/online_fixture.h"

namespace {

// Tests set the device clock and any stored PlayDate before make(), because the component works
// out its day from the two. world().step(0) then runs it without spending any of the countdown, so
// exact labels can be checked.
class Calendar : public testing_support::OnlineTest {
 protected:
  DailyRewardNew& make() {
    auto& o = world().create_object("Calendar");
    DailyRewardNew* d = nullptr;
    world().build([&] {
      d = &o.add_component<DailyRewardNew>();
      d->DailyRewardPanel = &world().create_object("Panel", &o);
      for (int k = 0; k < 7; ++k) {
        auto& b = world().create_object("Claim", &o).add_component<ui::Button>();
        // Starts disabled, so a button found pressable later was enabled by the component.
        b.interactable = false;
        d->ClaimBtn.emplace_back(&b);
        d->ShowTime.emplace_back(&world().create_object("Time", &o).add_component<ui::Label>());
      }
    });
    return *d;
  }
  std::vector<bool> pressable(const DailyRewardNew& d) {
    std::vector<bool> out;
    for (const auto& b : d.ClaimBtn) out.push_back(b->interactable);
    return out;
  }
};

TEST_F(Calendar, FreshInstallCountsTheFirstDayAndAsksForSevenReminders) {
  world().clock().set({2024, 3, 10, 8, 0, 0});
  auto& d = make();
  world().step(0);
  EXPECT_EQ(d.day(), 0);
  EXPECT_EQ(pressable(d), std::vector<bool>(7, false));
  EXPECT_EQ(d.ShowTime[0]->text, "23:59:59");
  EXPECT_EQ(notify::notifications(world()).initializations(), 1);
  wait(2.5);
  // 86399 seconds (23:59:59) less 2.5 leaves 86396.5, and the label drops the fraction.
  EXPECT_EQ(d.ShowTime[0]->text, "23:59:56");
  EXPECT_FALSE(prefs::has_key("PlayDate"));
  world().app_pause(true);
  EXPECT_EQ(prefs::get_string("PlayDate"), "2024-03-10 08:00:00");
  const auto& sent = notify::notifications(world()).sent();
  ASSERT_EQ(sent.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(sent[k].title, "Daily Reward Ready");
    EXPECT_EQ(sent[k].text, "Collect your daily reward now");
    EXPECT_EQ(sent[k].small_icon, "icon_1");
    EXPECT_EQ(sent[k].large_icon, "icon_0");
    EXPECT_EQ(sent[k].custom_data, "from Notification");
    // Reminders are spaced one kDay apart from what is left of the running countdown, so the first
    // is due when that countdown would reach zero.
    EXPECT_NEAR(sent[k].delay_seconds, d.timer + k * DailyRewardNew::kDay, 1e-6);
  }
  EXPECT_NEAR(sent[0].delay_seconds, 86399 - 2.5, 0.05);
  world().app_pause(false);
  EXPECT_EQ(notify::notifications(world()).sent().size(), 7u);
}

// The day is the number of whole days since the stored start, so one second before 08:00 on the
// 16th is still day 5. The enabled button is one index behind the day: day 1 gives 0 and day 6
// gives 5. Day 9 stays at the last index, 6, and deletes PlayDate.
TEST_F(Calendar, DayNumbersPickTheButtonAndTheLabel) {
  struct Case {
    engine::DateTime now;
    int day;
    int button;  // -1: none
    // On day 0 this is 86399 minus the 43200 seconds elapsed, 43199. On day 1 it is 7201, the
    // distance between 86399 and the 93600 elapsed.
    std::string label;
    bool deleted;
  } cases[] = {
      {{2024, 3, 10, 20, 0, 0}, 0, -1, "11:59:59", false},
      {{2024, 3, 11, 10, 0, 0}, 1, 0, "02:00:01", false},
      {{2024, 3, 16, 7, 59, 59}, 5, 4, "", false},
      {{2024, 3, 16, 8, 0, 0}, 6, 5, "", false},
      {{2024, 3, 19, 8, 0, 0}, 9, 6, "", true},
      {{2024, 3, 9, 8, 0, 0}, -1, -1, "", false},  // the device clock was set back
  };
  for (const auto& c : cases) {
    reset_world();
    prefs::set_string("PlayDate", "2024-03-10 08:00:00");
    world().clock().set(c.now);
    auto& d = make();
    world().step(0);
    EXPECT_EQ(d.day(), c.day) << c.day;
    auto p = pressable(d);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(p[k], k == c.button) << c.day << " " << k;
    for (int k = 0; k < 7; ++k) {
      // The label at index day must equal the row's text if there is one and is otherwise left
      // open. For days 9 and -1 no index matches, so all seven labels must be empty.
      std::string expected = k == c.day && !c.label.empty() ? c.label : k == c.day ? d.ShowTime[k]->text : "";
      EXPECT_EQ(d.ShowTime[k]->text, expected) << c.day << " " << k;
    }
    EXPECT_EQ(prefs::has_key("PlayDate"), !c.deleted) << c.day;
  }
}

TEST_F(Calendar, AfterTheSeventhDayTheOldStartIsStoredAgainOnQuit) {
  prefs::set_string("PlayDate", "2024-03-10 08:00:00");
  world().clock().set({2024, 3, 20, 8, 0, 0});
  auto& d = make();
  frames(1);
  EXPECT_FALSE(prefs::has_key("PlayDate"));
  world().app_quit();
  // The component still holds the start date after deleting the key, so a later launch counts from
  // March 10 again.
  EXPECT_EQ(prefs::get_string("PlayDate"), "2024-03-10 08:00:00");
  EXPECT_EQ(notify::notifications(world()).sent().size(), 0u);
  d.Claim();
  EXPECT_FALSE(d.DailyRewardPanel->active_self());
}

TEST_F(Calendar, AnUnreadableStartDateEnablesNothing) {
  prefs::set_string("PlayDate", "10/03/2024 8:00:00 AM");
  auto& d = make();
  world().step(0);
  EXPECT_EQ(pressable(d), std::vector<bool>(7, false));
  EXPECT_EQ(engine::log().count("\"10/03/2024 8:00:00 AM\" is not a date and time"), 1u);
  EXPECT_EQ(d.ShowTime[0]->text, "23:59:59");
}

TEST_F(Calendar, MissingButtonsAndLabelsAreSkipped) {
  prefs::set_string("PlayDate", "2024-03-10 08:00:00");
  // Day 3 would use button index 2 and label index 3, but both lists are empty here.
  world().clock().set({2024, 3, 13, 9, 0, 0});
  auto& o = world().create_object("Bare");
  auto& d = o.add_component<DailyRewardNew>();
  frames(3);
  EXPECT_EQ(d.day(), 3);
}

}  // namespace
