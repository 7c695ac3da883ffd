// The nitro bar, the coin counter and the two countdowns.
#include "game/race/TIME.h"
#include "game/race/clock_time.h"
#include "game/race/coin_collection.h"
#include "game/race/nitro_bar_manager.h"
#include "tests/support/fixture.h"

namespace {

class Gauges : public testing_support::WorldTest {
 protected:
  ui::Label& label() { return world().create_object("label").add_component<ui::Label>(); }
};

class Nitro : public Gauges {
 protected:
  void SetUp() override {
    auto& o = world().create_object("nitro");
    bar = &o.add_component<nitro_bar_manager>();
    bar->slid = &world().create_object("bar").add_component<ui::Slider>();
    bar->nitro = &world().create_object("button").add_component<ui::Button>();
    bar->refrenceofnitro = &world().create_object("boost").add_component<vehicle::TouchControl>();
    bar->cam = &world().create_object("cam").add_component<vehicle::ChaseCamera>();
    anim3 = &world().create_object("a3").add_component<anim::Animator>();
    bar->anim3 = anim3;
    frames(1);
  }
  // Frames until the boost ends, at most `limit`.
  int boost_frames(int limit) {
    int n = 0;
    while (bar->check && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
  nitro_bar_manager* bar = nullptr;
  anim::Animator* anim3 = nullptr;
};

TEST_F(Nitro, AFullBarBoostsForFiveSecondsAndRefillsInFive) {
  bar->nitro->interactable = false;  // the button's own click binding locks it
  bar->Setcheck(true);
  frames(1);
  EXPECT_TRUE(bar->refrenceofnitro->pressed);
  EXPECT_EQ(bar->cam->maxfov, 120);
  int n = boost_frames(400) + 1;
  EXPECT_NEAR(n, 300, 2);
  EXPECT_FALSE(bar->refrenceofnitro->pressed);
  EXPECT_FALSE(anim3->GetBool("yes"));  // already false on the frame the bar ran dry
  EXPECT_FLOAT_EQ(bar->slid->value, 0);
  int refill = 0;
  while (!bar->nitro->interactable && refill < 400) {
    frames(1);
    ++refill;
  }
  EXPECT_NEAR(refill, 300, 2);
  EXPECT_FLOAT_EQ(bar->slid->value, 1);
  EXPECT_LT(bar->cam->maxfov, 120);
}

TEST_F(Nitro, AHalfBarBoostsForHalfTheTime) {
  bar->Setcheck(true);
  boost_frames(400);
  frames(150);  // 2.5 s of refill: half a bar
  bar->Setcheck(true);
  EXPECT_NEAR(boost_frames(400), 150, 2);
}

TEST_F(Nitro, TheCameraSnapsBackAfterLongRecharging) {
  frames(12000);  // 200 s of non-boost time
  bar->cam->maxfov = 120;
  frames(1);
  EXPECT_FLOAT_EQ(bar->cam->maxfov, 100);
}

TEST_F(Gauges, CoinCounterCountsUpOverTwoSeconds) {
  auto& c = world().create_object("coins").add_component<coin_collection>();
  c.min = 0;
  c.max = 250;
  c.txt = &label();
  frames(1);  // the first frame counts already: 250 x 1/120
  EXPECT_EQ(c.txt->text, "002");
  frames(59);
  EXPECT_EQ(c.txt->text, "125");
  frames(120);
  EXPECT_EQ(c.txt->text, "250");
}

TEST_F(Gauges, MinutesCountdownCarriesItsSixtySecondsIntoTheMinuteAndFiresOnce) {
  auto& c = world().create_object("clock").add_component<clock_time>();
  c.time_txt = &label();
  c.time_txt->text = "as designed";
  c.min = 1;
  c.sec = 0;
  int fired = 0;
  c.Oncountfinish.bind("count", [&] { ++fired; });
  frames(10);
  EXPECT_EQ(c.time_txt->text, "as designed");  // not counting: the label is left alone
  c.SetCheck(true);
  frames(1);
  EXPECT_EQ(c.min, 0);
  EXPECT_EQ(c.sec, 60);  // the count itself restarts at 60; only its text carries
  EXPECT_EQ(c.time_txt->text, "01:00");
  wait(0.6);
  EXPECT_EQ(c.time_txt->text, "00:59");
  wait(61);
  EXPECT_EQ(c.time_txt->text, "00:00");
  EXPECT_EQ(fired, 1);
}

TEST_F(Gauges, SecondsCountdownEndsWithAnEmptyLabel) {
  auto& c = world().create_object("time").add_component<TIME>();
  c.time_txt = &label();
  c.time = 3.4f;
  int fired = 0;
  c.Oncountfinish.bind("count", [&] { ++fired; });
  c.SetCheck(true);
  frames(2);
  EXPECT_EQ(c.time_txt->text, "03");
  wait(4);
  EXPECT_EQ(c.time_txt->text, "");
  EXPECT_EQ(fired, 1);
  // Started again at 0 it finishes at once and fires again.
  c.SetCheck(true);
  frames(1);
  EXPECT_EQ(fired, 2);
}

}  // namespace
