// Where the services' hooks run in a frame, and in what order.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/reflect.h"
#include "tests/support/fixture.h"

namespace {

// The hooks, the component callbacks and the hook watcher below append to this one log, so
// comparing it with an expected list checks their order across a frame. It outlives each test, so
// it has to be emptied before a new sequence is recorded.
std::vector<std::string> calls;

class FrameProbe : public engine::Component {
  ENGINE_COMPONENT(FrameProbe)
  void on_start() override { calls.push_back("start"); }
  void on_frame() override { calls.push_back("frame"); }
  void on_late_frame() override { calls.push_back("late"); }
};

}  // namespace

ENGINE_REFLECT(FrameProbe) {}

namespace {

using engine::Hook;

class FrameHooks : public testing_support::WorldTest {
 protected:
  void SetUp() override { calls.clear(); }
  // The lambda copies h because it runs in later frames, long after this call has returned. The
  // hook belongs to the current world, so a test that resets the world has to record again.
  void record(Hook h) {
    world().add_hook(h, [h](engine::World&) { calls.push_back(engine::hook_name(h)); });
  }
};

TEST_F(FrameHooks, RunInTheTableOrderWhicheverWasAddedFirst) {
  const std::vector<Hook> table = {Hook::interface, Hook::driving,       Hook::http,     Hook::ads,
                                   Hook::recording, Hook::simulation,    Hook::recovery, Hook::tweens,
                                   Hook::effects,   Hook::notifications, Hook::links};
  std::vector<Hook> reversed(table.rbegin(), table.rend());
  std::vector<Hook> shuffled = {Hook::links,         Hook::ads,        Hook::recovery,  Hook::driving,
                                Hook::tweens,        Hook::simulation, Hook::recording, Hook::http,
                                Hook::notifications, Hook::effects,    Hook::interface};
  for (const auto& added : {table, reversed, shuffled}) {
    SCOPED_TRACE(std::string("first added: ") + engine::hook_name(added.front()));
    // A service holds one hook per world, so each adding order needs a fresh world; adding to the
    // old one would be refused or would stop a debug build.
    reset_world();
    calls.clear();
    for (Hook h : added) record(h);
    // A scene change asked for in the frame has happened by the end-of-frame hooks.
    world().scenes().add(0, "Next",
                         [](engine::World& w) { w.create_object("next").add_component<FrameProbe>(); });
    world().load_scene(0);
    frames(1);
    // The new scene's FrameProbe leaves no entry in this frame: its start, frame and late
    // callbacks first run in the next one, between recovery and tweens.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"interface", "driving", "http", "ads", "recording", "simulation",
                                        "recovery", "tweens", "effects", "notifications", "links"}));
    calls.clear();
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"interface", "driving", "http", "ads", "recording",
                                               "simulation", "recovery", "start", "frame", "late", "tweens",
                                               "effects", "notifications", "links"}));
  }
}

TEST_F(FrameHooks, OneAddedByAHookRunsThisFrameWhenItComesLater) {
  world().add_hook(Hook::driving, [this](engine::World&) {
    calls.push_back("driving");
    // The log is empty only before the first driving call, so the size is 1 just once. By the
    // second frame's driving call it is 4, and neither hook is added twice.
    if (calls.size() == 1) {
      record(Hook::interface);  // its place has passed: from the next frame
      record(Hook::ads);
    }
  });
  frames(2);
  // Frame one gives driving, ads; frame two gives interface, driving, ads.
  EXPECT_EQ(calls, (std::vector<std::string>{"driving", "ads", "interface", "driving", "ads"}));
}

TEST_F(FrameHooks, AWatcherSeesEachHookRunBetweenItsTwoCalls) {
  record(Hook::tweens);
  record(Hook::simulation);
  world().watch_hooks([](Hook h, bool done) {
    calls.push_back(std::string(done ? "after " : "before ") + engine::hook_name(h));
  });
  frames(1);
  // Simulation comes first although it was added second, and services without a hook are not
  // reported to the watcher.
  EXPECT_EQ(calls, (std::vector<std::string>{"before simulation", "simulation", "after simulation",
                                             "before tweens", "tweens", "after tweens"}));
}

#ifdef NDEBUG
TEST_F(FrameHooks, ASecondHookOfTheSameServiceIsRefused) {
  record(Hook::tweens);
  world().add_hook(Hook::tweens, [](engine::World&) { calls.push_back("second"); });
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"tweens"}));
  EXPECT_EQ(engine::log().count("a second tweens hook refused; the first one stays"), 1u);
}
#else
TEST_F(FrameHooks, ASecondHookOfTheSameServiceStopsWithAHint) {
  record(Hook::tweens);
  // The death test runs its statement in a child process, so the abort doesn't end the test run.
  EXPECT_DEATH(record(Hook::tweens), "hook is taken; a service adds its hook once");
}
#endif

}  // namespace
