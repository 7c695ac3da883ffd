// Routines, delayed calls and the time scale.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/reflect.h"
#include "tests/support/fixture.h"

namespace {

struct Trace {
  std::vector<std::string> events;
  bool frame_alive = false;  // set while a routine's frame exists
};

// As a local of a routine it sets the flag when the body begins and clears it when the body ends
// or its suspended frame is destroyed, so a test can see from outside whether the frame still
// exists. The trace must outlive the routine.
struct FrameGuard {
  Trace* t;
  explicit FrameGuard(Trace* tr) : t(tr) { t->frame_alive = true; }
  ~FrameGuard() { t->frame_alive = false; }
};

class Timer : public engine::Component {
  ENGINE_COMPONENT(Timer)
  Trace* trace = nullptr;
  int rings = 0;
  void ring() { ++rings; }

  engine::Routine game_wait(double s) {
    FrameGuard guard(trace);
    trace->events.push_back("begin");
    co_await engine::seconds(s);
    trace->events.push_back("after game wait");
  }
  engine::Routine unscaled_wait(double s) {
    co_await engine::unscaled_seconds(s);
    trace->events.push_back("after unscaled wait");
  }
  engine::Routine frame_by_frame() {
    // The third pass also ends in a wait, so the routine needs one more resumption after its last
    // event before it is finished.
    for (int i = 0; i < 3; ++i) {
      trace->events.push_back("frame " + std::to_string(world().time().frame));
      co_await engine::next_frame();
    }
  }
  // The pointer is taken by value and copied into the predicate, so the flag stays alive for as
  // long as the routine is suspended.
  engine::Routine wait_request(std::shared_ptr<bool> done) {
    auto finished = [done] { return *done; };
    co_await engine::until(finished);
    trace->events.push_back("request done");
  }
};

}  // namespace

ENGINE_REFLECT(Timer) {
  // invoke("ring", ...) finds the method by the name registered here; a name that is not
  // registered is logged instead.
  t.field("rings", &Timer::rings).op("ring", &Timer::ring);
}

namespace {

class TimedSteps : public testing_support::WorldTest {
 protected:
  // Makes a new object on each call. The trace is set before the timer is handed out because
  // game_wait writes to it as soon as it is started.
  Timer& timer() {
    auto& t = world().create_object("timer").add_component<Timer>();
    t.trace = &trace;
    return t;
  }
  Trace trace;
};

TEST_F(TimedSteps, GameSecondsStandStillAtTimeScaleZero) {
  auto& t = timer();
  t.start_routine(t.game_wait(1));
  EXPECT_EQ(trace.events, (std::vector<std::string>{"begin"}));  // ran up to its first wait at once
  frames(59);
  EXPECT_EQ(trace.events.size(), 1u);
  world().set_time_scale(0);
  // Two seconds of real frames add nothing to the wait: it stays at 59 of its 60 frames.
  frames(120);
  EXPECT_EQ(trace.events.size(), 1u);
  world().set_time_scale(1);
  frames(1);  // the 60th frame of game time
  EXPECT_EQ(trace.events.back(), "after game wait");
}

TEST_F(TimedSteps, UnscaledSecondsPassAtTimeScaleZero) {
  auto& t = timer();
  world().set_time_scale(0);
  t.start_routine(t.unscaled_wait(0.5));
  // Half a second is 30 frames of 1/60 s, so 29 are one short.
  frames(29);
  EXPECT_TRUE(trace.events.empty());
  frames(1);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"after unscaled wait"}));
}

TEST_F(TimedSteps, NextFrameResumesOncePerFrame) {
  auto& t = timer();
  frames(1);
  t.start_routine(t.frame_by_frame());
  frames(2);
  // The first event comes at once, in frame 1, and the two frames run since add the others.
  EXPECT_EQ(trace.events, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
  frames(1);
  EXPECT_EQ(t.running_routines(), 0u);
}

TEST_F(TimedSteps, UntilWaitsForARequest) {
  auto& t = timer();
  auto done = std::make_shared<bool>(false);
  t.start_routine(t.wait_request(done));
  frames(10);
  EXPECT_TRUE(trace.events.empty());
  *done = true;
  frames(1);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"request done"}));
}

TEST_F(TimedSteps, RoutinesEndWithTheirComponent) {
  auto& t = timer();
  t.start_routine(t.game_wait(10));
  EXPECT_TRUE(trace.frame_alive);
  world().destroy(t.object());
  frames(1);
  EXPECT_FALSE(trace.frame_alive);  // the suspended frame was destroyed, locals and all
  // The wait of 10 s would end after 600 frames, so a routine still alive would have added its
  // second event by now.
  frames(700);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"begin"}));
}

TEST_F(TimedSteps, DelayedCallByNameIsDueWhenTheDelayHasElapsed) {
  auto& t = timer();
  t.invoke("ring", 1);
  frames(59);
  EXPECT_EQ(t.rings, 0);
  frames(1);  // 60 frames of 1/60 s add up to a hair under 1 s: still due
  EXPECT_EQ(t.rings, 1);
  // Two more delays' worth of frames show that the call is made once and does not repeat.
  frames(120);
  EXPECT_EQ(t.rings, 1);
}

TEST_F(TimedSteps, DelayedCallsFollowGameTimeAndDieWithTheComponent) {
  auto& t = timer();
  world().set_time_scale(0);
  t.invoke("ring", 0.5);
  frames(100);
  EXPECT_EQ(t.rings, 0);
  world().set_time_scale(2);
  // At scale 2 a frame adds 2/60 s, so 15 frames make up the 0.5 s; the 100 frames at scale 0
  // counted for nothing.
  frames(15);
  EXPECT_EQ(t.rings, 1);

  auto& doomed = timer();
  bool called = false;
  doomed.invoke_later(0.1, [&] { called = true; });
  world().destroy(doomed);
  // The scale is still 2, so this is 1 s of game time, ten times the delay.
  frames(30);
  EXPECT_FALSE(called);
}

TEST_F(TimedSteps, UnknownOperationIsLoggedNotCalled) {
  auto& t = timer();
  t.invoke("nothing_here", 0);
  frames(1);
  EXPECT_EQ(engine::log().count("Timer has no operation \"nothing_here\""), 1u);
}

TEST_F(TimedSteps, TimeKeepsScaledAndUnscaledClocks) {
  world().set_time_scale(0.5);
  frames(60);
  // 60 frames of 1/60 s at half speed: 0.5 s scaled, 1 s unscaled, and a scaled step of 1/120 s.
  EXPECT_NEAR(world().time().time, 0.5, 1e-9);
  EXPECT_NEAR(world().time().unscaled_time, 1.0, 1e-9);
  EXPECT_NEAR(world().time().delta, 1.0 / 120, 1e-12);
  world().set_time_scale(-3);  // a negative scale makes no sense; it holds time instead
  EXPECT_EQ(world().time_scale(), 0);
}

}  // namespace
