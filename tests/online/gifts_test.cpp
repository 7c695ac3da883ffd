// The network clock and the three chained gift countdowns.
#include <gtest/gtest.h>

#include "game/online/Get_real_time.h"
#include "platform/prefs/store.h"
#include "tests/online/online_fixture.h"

namespace {

// Three countdowns run as a chain: the gift in Day1Text, the daily reward in Day2Text, then gold
// in Day3Text. One that runs out enables its button and starts the next, with the progress kept in
// prefs under dailgift, daily_reward and gold. Their length is the clock's hour, the device's at
// first and the service's for resets after its answer has arrived. Button numbers do not follow
// the chain: the gift enables daily_rward2 and the daily reward daily_rward1.
class Gifts : public testing_support::OnlineTest {
 protected:
  // The clock on its own object with the first three buttons and labels, as the garage has it.
  Get_real_time& make() {
    auto& o = world().create_object("Gifts");
    Get_real_time* g = nullptr;
    world().build([&] {
      g = &o.add_component<Get_real_time>();
      for (auto* b : {&g->daily_rward1, &g->daily_rward2, &g->daily_rward3}) {
        auto& button = world().create_object("b", &o).add_component<ui::Button>();
        button.interactable = false;
        *b = &button;
      }
      for (auto* l : {&g->Day1Text, &g->Day2Text, &g->Day3Text})
        *l = &world().create_object("l", &o).add_component<ui::Label>();
    });
    return *g;
  }
  void answer(std::string body, int status = 200) {
    // The body and status are captured by value because the handler runs on the server's thread
    // after this call has returned. Tests call this before make(), so the route exists when the
    // component asks.
    server.server.Get("/api/ip", [body, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    });
  }
};

TEST_F(Gifts, FreshInstallAtTwoPmCountsFourteenHoursThenMovesTheChainOn) {
  world().device().network_reachable = false;  // device time only
  world().clock().set({2024, 5, 1, 14, 37, 12});
  auto& g = make();
  frames(1);
  EXPECT_EQ(g.Dr_hour, 14);
  // The first frame borrows an hour, the next a minute; the text carries the 60s it leaves.
  EXPECT_EQ(g.dg_hour, 13);
  EXPECT_EQ(g.dg_min, 60);
  EXPECT_EQ(g.Day1Text->text, "14:00:00");
  frames(1);
  EXPECT_EQ(g.dg_min, 59);
  EXPECT_EQ(g.dg_sec, 60);
  EXPECT_EQ(g.Day1Text->text, "14:00:00");
  // 31 frames of 1/60 second take 0.517 from 60 and leave 59.483, which rounds to 59.
  frames(31);  // just over half a second later the seconds read 59
  EXPECT_EQ(g.Day1Text->text, "13:59:59");
  EXPECT_EQ(prefs::get_int("dailgift"), 0);
  EXPECT_EQ(g.daily_rward2->interactable, false);
  // Fourteen hours of game time, plus the frames the borrowing takes.
  int n = 0, sixties = 0;
  // Each frame is now one second long. Fourteen hours are 50400 frames, and the bound of 50500
  // ends the loop if the countdown never does.
  while (prefs::get_int("dailgift") == 0 && n < 14 * 3600 + 100) {
    frames(1, 1.0);
    ++n;
    if (g.Day1Text->text.find("60") != std::string::npos) ++sixties;
  }
  EXPECT_NEAR(n, 14 * 3600, 40);
  EXPECT_EQ(sixties, 0);
  EXPECT_TRUE(g.daily_rward2->interactable);
  // In dailgift, 0 is counting and 2 is run out; in daily_reward, 1 is counting. The second
  // countdown has only just begun, so its button is still disabled.
  EXPECT_EQ(prefs::get_int("dailgift"), 2);
  EXPECT_EQ(prefs::get_int("daily_reward"), 1);
  EXPECT_FALSE(g.daily_rward1->interactable);
  // The time is logged once a frame: 1 + 1 + 31 frames ran before the loop and n inside it. Frames
  // do not move the device clock, so each line carries the same time.
  EXPECT_EQ(engine::log().count("14:37:12"), static_cast<std::uint64_t>(n + 33));
}

TEST_F(Gifts, JustAfterMidnightAllThreeRunOutAtOnce) {
  world().device().network_reachable = false;
  // Hour 0 gives countdowns of zero length. The first frame ends the gift and the daily reward and
  // sets gold to 1, counting; the second frame ends gold and sets it to 2.
  world().clock().set({2024, 5, 1, 0, 15, 0});
  auto& g = make();
  frames(1);
  EXPECT_TRUE(g.daily_rward2->interactable);  // daily gift
  EXPECT_TRUE(g.daily_rward1->interactable);  // daily reward, same frame
  EXPECT_FALSE(g.daily_rward3->interactable);
  EXPECT_EQ(prefs::get_int("gold"), 1);
  frames(1);
  EXPECT_TRUE(g.daily_rward3->interactable);
  EXPECT_EQ(prefs::get_int("gold"), 2);
  EXPECT_EQ(g.Day3Text->text, "00:00:00");
  // Claiming resets each part from the clock's hour.
  g.Set_goldtime();
  g.Set_daily_gifttime();
  EXPECT_EQ(prefs::get_int("gold"), 0);
  EXPECT_EQ(prefs::get_int("dailgift"), 0);
  g.Set_goldtime();  // at 0 nothing happens
  EXPECT_EQ(prefs::get_int("gold"), 0);
}

TEST_F(Gifts, StoppedGameTimeHoldsTheCountdowns) {
  world().device().network_reachable = false;
  world().clock().set({2024, 5, 1, 9, 0, 0});
  auto& g = make();
  // The first two frames only borrow, so a third is needed for the seconds to be running when time
  // stops.
  frames(3);
  world().set_time_scale(0);
  float s = g.dg_sec;
  std::string label = g.Day1Text->text;
  frames(100);
  EXPECT_EQ(g.dg_sec, s);
  EXPECT_EQ(g.Day1Text->text, label);
}

TEST_F(Gifts, EnteringTheSceneAgainStopsTheDailyRewardCountdown) {
  world().device().network_reachable = false;
  world().clock().set({2024, 5, 1, 9, 0, 0});
  prefs::set_int("dailgift", 2);
  prefs::set_int("daily_reward", 1);
  auto& g = make();
  // The reset happens while the component is being built, before any frame, so a stored 1 does not
  // resume the countdown.
  EXPECT_EQ(prefs::get_int("daily_reward"), 0);
  frames(5);
  EXPECT_EQ(g.Day2Text->text, "");  // not counting
}

TEST_F(Gifts, TheServiceTimeIsTakenFromItsAnswer) {
  answer(R"({"abbreviation":"PKT","date_time":"2024-05-01T21:40:05.123456+05:00","utc_offset":"+05:00"})");
  world().clock().set({2024, 5, 1, 3, 0, 0});
  auto& g = make();
  ASSERT_TRUE(until([&] { return g.istimeloaded; }));
  // The offset is not applied: the hour stays 21, not the 16 it would be in UTC. The fraction is
  // dropped.
  EXPECT_EQ(g.current_datetime, (engine::DateTime{2024, 5, 1, 21, 40, 5}));
  EXPECT_EQ(g.Dr_hour, 3);  // the countdowns began from the device's hour
  prefs::set_int("dailgift", 2);
  g.Set_daily_gifttime();
  EXPECT_EQ(g.dg_hour, 21);  // later resets use the service's hour
}

TEST_F(Gifts, AnswersOfAnotherShapeAreDroppedSilently) {
  struct Case {
    std::string body;
    int status;
    bool logged;
  } cases[] = {
      {R"({"datetime":"2024-05-01T21:40:05+05:00"})", 200, false},
      {R"({"date_time":""})", 200, false},
      {R"({"date_time":12})", 200, false},
      {R"({"date_time":"21:40"})", 200, false},
      {R"({"date_time":"2024-02-30T10:00:00"})", 200, false},
      {"<html>not json</html>", 200, false},
      {R"([1,2,3])", 200, false},
      {"", 200, false},
      {R"({"date_time":"2024-05-01T21:40:05"})", 500, true},
  };
  const Case* current = nullptr;
  // One handler serves all rows through current, because httplib answers from the first route that
  // matches and a second one for this path would not be reached. current moves on only after the
  // previous request has ended, so the server's thread is not reading it then.
  server.server.Get("/api/ip", [&](const httplib::Request&, httplib::Response& res) {
    res.status = current->status;
    res.set_content(current->body, "application/json");
  });
  for (const auto& c : cases) {
    current = &c;
    reset_world();
    // The fixture's constructor set this path on the world that reset_world() has just replaced.
    world().device().persistent_data_path = data.str();
    engine::log().clear();
    world().clock().set({2024, 5, 1, 3, 4, 5});
    auto& g = make();
    // istimeloaded stays false in every row, so the end of the request is what can be waited for.
    ASSERT_TRUE(until([&] { return net::http(world()).active() == 0; })) << c.body;
    frames(2);
    EXPECT_FALSE(g.istimeloaded) << c.body;
    EXPECT_EQ(g.current_datetime, (engine::DateTime{2024, 5, 1, 3, 4, 5})) << c.body;
    EXPECT_EQ(engine::log().count("ERROR:HTTP 500"), c.logged ? 1u : 0u) << c.body;
  }
}

TEST_F(Gifts, WithoutNetworkTheDeviceTimeStays) {
  world().device().network_reachable = false;
  auto& g = make();
  frames(3);
  EXPECT_FALSE(g.istimeloaded);
  // One line after three frames: a failed request is not repeated each frame.
  EXPECT_EQ(engine::log().count("ERROR:network unreachable"), 1u);
}

TEST(TimeText, IsoDatesWithAndWithoutOffset) {
  // This test runs without OnlineTest, whose constructor otherwise supplies the settings.
  net::set_settings(testing_support::settings_for("http://127.0.0.1:9"));
  struct Case {
    const char* text;
    bool ok;
    // The fields as written in the text. An offset is checked, so +25:00 is refused, but it does
    // not shift the time; second 60 becomes 59.
    engine::DateTime dt;
  } cases[] = {
      {"2024-01-01T00:00:00", true, {2024, 1, 1, 0, 0, 0}},
      {"2024-01-01T23:59:59Z", true, {2024, 1, 1, 23, 59, 59}},
      {"2024-02-29 12:30:15.5-03:30", true, {2024, 2, 29, 12, 30, 15}},
      {"2024-06-30T23:59:60+0000", true, {2024, 6, 30, 23, 59, 59}},
      {"2024-05-01T21:40:05+05", true, {2024, 5, 1, 21, 40, 5}},
      {"2023-02-29T00:00:00", false, {}},
      {"2024-13-01T00:00:00", false, {}},
      {"2024-01-01T24:00:00", false, {}},
      {"2024-01-01T00:00:00+25:00", false, {}},
      {"2024-01-01T00:00:00 trailing", false, {}},
      {"00:00:00", false, {}},
      {"2024-1-1T0:0:0", false, {}},
      {"", false, {}},
  };
  Get_real_time parser;
  for (const auto& c : cases) {
    auto dt = parser.ParseDateTime(c.text);
    EXPECT_EQ(dt.has_value(), c.ok) << c.text;
    // A text wrongly accepted or refused has already failed above. The check on dt also keeps an
    // empty optional from being dereferenced.
    if (dt && c.ok) {
      EXPECT_EQ(*dt, c.dt) << c.text;
    }
  }
}

}  // namespace
