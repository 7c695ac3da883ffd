// The level's cues: a start tone once the level runs and a beep for each of the race clock's
// last five seconds, whichever countdown the level uses.
#include "game/race/RaceCues.h"
#include "tests/support/fixture.h"

namespace {

class Cues : public testing_support::WorldTest {
 protected:
  audio::SoundSource& source(const char* clip) {
    auto& s = world().create_object(clip).add_component<audio::SoundSource>();
    s.clip = clip;
    return s;
  }
};

TEST_F(Cues, AStartToneAndABeepForEachOfTheLastFiveSeconds) {
  for (bool minutes : {true, false}) {
    SCOPED_TRACE(minutes ? "minutes and seconds" : "seconds");
    auto& o = world().create_object("Countdown");
    auto& cues = o.add_component<RaceCues>();
    cues.start = &source("start tone");
    cues.beep = &source("countdown beep");
    engine::Component* countdown = nullptr;
    if (minutes) {
      auto& c = o.add_component<clock_time>();
      c.sec = 8;
      cues.clock = &c;
      countdown = &c;
    } else {
      auto& c = o.add_component<TIME>();
      c.time = 8;
      cues.seconds = &c;
      countdown = &c;
    }
    frames(1);
    EXPECT_EQ(cues.start->plays, 1);
    wait(2);
    EXPECT_EQ(cues.beep->plays, 0);  // the clock waits for the race to start it
    if (minutes)
      static_cast<clock_time*>(countdown)->SetCheck(true);
    else
      static_cast<TIME*>(countdown)->SetCheck(true);
    wait(2.9);
    EXPECT_EQ(cues.beep->plays, 0);  // 5.1 s left
    wait(0.2);
    EXPECT_EQ(cues.beep->plays, 1);
    wait(6);
    EXPECT_EQ(cues.beep->plays, 5);
    EXPECT_EQ(cues.start->plays, 1);
    world().destroy(o);
    frames(1);
  }
}

}  // namespace
