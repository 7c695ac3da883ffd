// Callbacks that change the world while it walks its own lists, and the order in which the
// world lets go of what it holds.
#include <string>
#include <vector>

#include "tests/support/fixture.h"

namespace {

using Reentrancy = testing_support::WorldTest;

// A timeline that fires its end event from its disabled callback can create objects there.
class SpawnsWhenDisabled : public engine::Component {
 public:
  int spawns = 0;
  void on_disabled() override {
    for (int i = 0; i < spawns; ++i) world().create_object("spawned " + std::to_string(i));
  }
};

TEST_F(Reentrancy, DestroyCallbacksMayCreateObjects) {
  auto& keeper = world().create_object("keeper");
  auto& doomed = keeper.add_component<SpawnsWhenDisabled>();
  doomed.spawns = 64;  // enough to move the object list to new storage
  auto& gone = world().create_object("gone").add_component<SpawnsWhenDisabled>();
  gone.spawns = 64;
  frames(1);
  world().destroy(doomed);  // a component alone, on an object that stays
  world().destroy(gone.object());
  frames(1);
  EXPECT_EQ(world().find_object("keeper"), &keeper);
  EXPECT_TRUE(keeper.components().empty());
  EXPECT_EQ(world().find_object("gone"), nullptr);
  EXPECT_EQ(world().objects().size(), 1u + 64 + 64);
}

struct Trace {
  std::vector<std::string> calls;
};

class Switcher : public engine::Component {
 public:
  Trace* trace = nullptr;
  bool switch_now = false;
  void on_frame() override {
    trace->calls.push_back("switcher.frame");
    if (switch_now) world().change_scene_now(1);
    switch_now = false;
  }
};

class Bystander : public engine::Component {
 public:
  Trace* trace = nullptr;
  void on_frame() override { trace->calls.push_back("bystander.frame"); }
  void on_late_frame() override { trace->calls.push_back("bystander.late"); }
  void on_destroyed() override { trace->calls.push_back("bystander.destroyed"); }
};

class SceneChangeInAFrame : public Reentrancy {
 protected:
  void SetUp() override {
    world().scenes().add(0, "First", [this](engine::World& w) {
      switcher = &w.create_object("switcher").add_component<Switcher>();
      switcher->trace = &trace;
      w.create_object("bystander").add_component<Bystander>().trace = &trace;
    });
    world().scenes().add(1, "Second", [](engine::World& w) { w.create_object("second"); });
    world().change_scene_now(0);
    frames(1);
    trace.calls.clear();
  }
  void TearDown() override { world_.reset(); }  // its callbacks write to the trace
  Trace trace;
  Switcher* switcher = nullptr;
};

#ifdef NDEBUG
// Release builds carry the misuse out safely: the frame ends in the scene it began in.
TEST_F(SceneChangeInAFrame, ImmediateChangeWaitsForTheEndOfTheFrame) {
  switcher->switch_now = true;
  frames(1);
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"switcher.frame", "bystander.frame", "bystander.late",
                                                   "bystander.destroyed"}));
  EXPECT_EQ(world().active_scene_name(), "Second");
  EXPECT_NE(world().find_object("second"), nullptr);
  EXPECT_EQ(world().find_object("switcher"), nullptr);
}
#else
TEST_F(SceneChangeInAFrame, ImmediateChangeIsRefusedWithAHint) {
  switcher->switch_now = true;
  EXPECT_DEATH(frames(1), "between frames only.*load_scene");
}
#endif

std::vector<std::string>* service_trace = nullptr;

struct Counter {
  explicit Counter(engine::World&) {}
  ~Counter() { service_trace->push_back("counter gone"); }
  int value = 7;
};

// Asked for first, it makes the service it depends on while it is being made: that one is
// complete first, so it must go last.
struct UsesCounter {
  explicit UsesCounter(engine::World& w) : counter(w.service<Counter>()) {}
  ~UsesCounter() { service_trace->push_back("user reads " + std::to_string(counter.value)); }
  Counter& counter;
};

TEST(WorldServices, GoInTheReverseOrderOfTheirMaking) {
  std::vector<std::string> trace;
  service_trace = &trace;
  {
    engine::World world;
    world.service<UsesCounter>();
  }
  service_trace = nullptr;
  EXPECT_EQ(trace, (std::vector<std::string>{"user reads 7", "counter gone"}));
}

}  // namespace
