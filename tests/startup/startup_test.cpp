// Start-up: the persistent start-up component and the cross-promotion it launches, the
// splash hand-over, the intro with its skip, and the timeline pieces.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/core/Startanimation.h"
#include "game/core/TimeLineEvent.h"
#include "game/core/initialization.h"
#include "game/core/playtimeline.h"
#include "game/core/slpash.h"
#include "game/online/FileLoader.h"
#include "game/online/GernalFuntions.h"
#include "platform/anim/timeline.h"
#include "platform/net/settings.h"
#include "tests/support/fixture.h"

namespace {

// Scene 0 creates the initialization and splash objects, scene 1 stays empty, and neither is
// loaded until start() runs, so a test can still change preferences, flags or scenes first. The
// published instance and the update flag are statics that outlive a world, so the constructor
// clears both for each test.
class Startup : public testing_support::WorldTest {
 protected:
  Startup() {
    // A loopback address keeps the cross-promotion loader that some tests launch from reaching a
    // real server.
    net::Settings s = net::default_settings();
    s.promo_server = "http://127.0.0.1:9";
    net::set_settings(s);
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process share the name, one after another.
    data_ = (std::filesystem::temp_directory_path() / ("cityracer-startup-" + std::to_string(::getpid())))
                .string();
    std::filesystem::create_directories(data_);
    world().device().persistent_data_path = data_;
    initialization::instance.reset();
    GernalFuntions::RequestUpdate = false;
    world().scenes().add(0, "Splash", [](engine::World& w) {
      w.create_object("initialization").add_component<initialization>();
      w.create_object("Splash").add_component<slpash>().scene_name = "Next";
    });
    world().scenes().add(1, "Next", [](engine::World&) {});
  }
  ~Startup() override {
    // Done here because the base destructor runs only after this body, when the folder is already
    // gone. Its own reset then finds an empty pointer.
    world_.reset();
    initialization::instance.reset();
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  void start() {
    world().change_scene_now(0);
    frames(1);
  }
  std::size_t loaders(engine::SceneObject& o) { return o.get_components<FileLoader>().size(); }
  std::string data_;
};

TEST_F(Startup, InitializationSurvivesScenesLogsTheDataFolderAndLaunchesTheLoader) {
  start();
  auto* init = initialization::_instance();
  ASSERT_NE(init, nullptr);
  // The scenes here are numbered 0 and 1, so the object belongs to neither and outlives the change
  // below.
  EXPECT_EQ(init->object().scene_id(), -1);
  EXPECT_EQ(engine::log().count(data_), 1u);
  EXPECT_EQ(loaders(init->object()), 1u);
  EXPECT_EQ(init->running_routines(), 1u) << "the load sequence runs on the persistent object";
  world().change_scene_now(1);
  frames(1);
  EXPECT_EQ(initialization::_instance(), init);
}

TEST_F(Startup, NoLoaderWhenAdvertsWereBoughtOffOrAnUpdateWasRequested) {
  struct Case {
    const char* what;
    int removeads;
    bool update;
  };
  // Each row has just one reason to hold the loader back, so neither condition can hide a failure
  // of the other.
  const Case cases[] = {{"removeads 2", 2, false}, {"removeads 1", 1, false}, {"update requested", 0, true}};
  for (const auto& c : cases) {
    // The new world has no scenes and no data path, so both are set again. The preference store is
    // kept, which is why every round writes removeads.
    reset_world();
    world().device().persistent_data_path = data_;
    world().scenes().add(0, "Splash", [](engine::World& w) {
      w.create_object("initialization").add_component<initialization>();
    });
    // Must come before start(): an instance that is already published is not replaced by a later
    // one.
    initialization::instance.reset();
    prefs::set_int("removeads", c.removeads);
    GernalFuntions::RequestUpdate = c.update;
    start();
    ASSERT_NE(initialization::_instance(), nullptr) << c.what;
    EXPECT_EQ(loaders(initialization::_instance()->object()), 0u) << c.what;
  }
  GernalFuntions::RequestUpdate = false;
}

TEST_F(Startup, ASecondInitializationStaysButTheFirstStaysPublished) {
  start();
  auto* first = initialization::_instance();
  // Loading scene 0 again runs its builder again, which puts a second copy beside the persistent
  // one.
  world().change_scene_now(0);
  frames(1);
  int copies = 0;
  for (const auto& o : world().objects()) copies += o->name() == "initialization" && !o->being_destroyed();
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(initialization::_instance(), first);
  world().change_scene_now(1);
  frames(1);
  copies = 0;
  for (const auto& o : world().objects()) copies += o->name() == "initialization";
  EXPECT_EQ(copies, 2) << "both survive the next change";
}

TEST_F(Startup, SplashHandsOverOneSecondAfterItStarts) {
  start();
  // With the frame in start() this makes 1 + 54 + 3 = 58 frames, about 0.97 s. The next wait
  // brings it to 64, past the second, and the last 3 let the load take effect.
  wait(0.9);
  frames(3);  // an asynchronous load begun at once would have taken effect by now
  EXPECT_EQ(world().active_scene_name(), "Splash");
  wait(0.1);
  frames(3);
  EXPECT_EQ(world().active_scene_name(), "Next");
}

// The constructor steps one frame with the intro shown and the game start hidden, so the tests'
// waits count from a running animation.
class Intro : public testing_support::WorldTest {
 protected:
  Intro() {
    auto& w = world();
    intro = &w.create_object("Intro");
    game_start = &w.create_object("Game Start");
    game_start->set_active(false);
    auto& a = w.create_object("Intro Animation").add_component<Startanimation>();
    a.Animationobj = intro;
    a.GameStart = game_start;
    anim = &a;
    frames(1);
  }
  engine::SceneObject* intro;
  engine::SceneObject* game_start;
  Startanimation* anim;
};

TEST_F(Intro, EndsAfterThirtyTwoSeconds) {
  // 1914 frames plus the constructor's one give about 31.92 s; the 12 after that reach 32.12 s, so
  // the switch must fall between.
  wait(31.9);
  EXPECT_TRUE(intro->active_self());
  EXPECT_FALSE(game_start->active_self());
  wait(0.2);
  EXPECT_FALSE(intro->active_self());
  EXPECT_TRUE(game_start->active_self());
}

TEST_F(Intro, SkipSwitchesAtOnceAndTheEndSwitchesAgain) {
  wait(5);
  anim->Skip();
  EXPECT_FALSE(intro->active_self());
  EXPECT_TRUE(game_start->active_self());
  wait(5);
  // Both objects go back to their state before the skip, so only the timed switch, at 5 + 5 + 22.1
  // = 32.1 s, can produce the final result. Skip() therefore must not cancel it.
  game_start->set_active(false);  // something hides it meanwhile
  intro->set_active(true);
  wait(22.1);
  EXPECT_FALSE(intro->active_self());
  EXPECT_TRUE(game_start->active_self()) << "undone at 32 s";
}

// The clips overlap: A covers 0 to 1 s and B 0.5 to 2 s. No frame is stepped here, so a test can
// still change the director before playback starts.
class Timeline : public testing_support::WorldTest {
 protected:
  Timeline() {
    auto& w = world();
    a = &w.create_object("A");
    b = &w.create_object("B");
    auto& host = w.create_object("Timeline");
    director = &host.add_component<anim::PlayableDirector>();
    director->duration = 2;
    director->clips = {{a, 0, 1}, {b, 0.5, 2}};
    auto& cue = b->add_component<TimeLineEvent>();
    // Bound after the component was added to an active object, so that first enable is not
    // counted.
    cue.Onsatart.bind("test", [this] { ++starts; });
    cue.OnEnd.bind("test", [this] { ++ends; });
    player = &host.add_component<playtimeline>();
    player->playdirect = director;
  }
  engine::SceneObject *a, *b;
  anim::PlayableDirector* director;
  playtimeline* player;
  int starts = 0, ends = 0;
};

TEST_F(Timeline, PlaysOnceAtStartSwitchingClipsAtTheirBoundaries) {
  frames(1);  // start: the timeline begins at 0
  EXPECT_EQ(director->plays, 1);
  EXPECT_TRUE(a->active_self());
  EXPECT_FALSE(b->active_self());
  EXPECT_EQ(ends, 1) << "B is switched off at the start";
  wait(0.6);
  EXPECT_TRUE(b->active_self());
  EXPECT_EQ(starts, 1);
  // Now about 1.1 s: A's clip has ended while B's runs on to 2 s.
  wait(0.5);
  EXPECT_FALSE(a->active_self());
  wait(1);
  EXPECT_FALSE(director->playing);
  EXPECT_FALSE(b->active_self());
  EXPECT_EQ(ends, 2);
}

TEST_F(Timeline, PlaysAgainFromTheBeginningOnEveryCall) {
  frames(1);
  // At 1.5 s A is off and B is on, the reverse of the beginning. No frame follows the call, so
  // PLaytimeline() itself must rewind the time and switch the clips.
  wait(1.5);
  player->PLaytimeline();
  EXPECT_EQ(director->time, 0);
  EXPECT_TRUE(a->active_self());
  EXPECT_FALSE(b->active_self());
  EXPECT_EQ(director->plays, 2);
}

TEST_F(Timeline, LoopsWhenAskedTo) {
  director->extrapolationMode = anim::WrapMode::Loop;
  frames(1);
  wait(2.2);
  EXPECT_TRUE(director->playing);
  EXPECT_TRUE(a->active_self());
  // 2.2 s wraps round the 2 s duration to 0.2 s, and the tolerance is a little over one frame of
  // 1/60 s.
  EXPECT_NEAR(director->time, 0.2, 0.02);
}

TEST(TimeLineEvent, ThreeEnablesAndDisablesFireEachEventThreeTimes) {
  engine::World w;
  auto& o = w.create_object("Cue");
  auto& cue = o.add_component<TimeLineEvent>();
  int starts = 0, ends = 0;
  cue.Onsatart.bind("test", [&] { ++starts; });
  cue.OnEnd.bind("test", [&] { ++ends; });
  starts = ends = 0;  // its first enable came with the component
  for (int i = 0; i < 3; ++i) {
    // The object starts active, so switching it off first makes each round exactly one end and one
    // start.
    o.set_active(false);
    o.set_active(true);
  }
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(ends, 3);
}

}  // namespace
