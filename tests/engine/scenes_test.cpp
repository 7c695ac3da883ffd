// Scene changes, objects that survive them and published instances that go stale.
#include "platform/engine/reflect.h"
#include "tests/support/fixture.h"

namespace {

class Singleton : public engine::Component {
  ENGINE_COMPONENT(Singleton)
  static inline engine::Ref<Singleton> instance;
  int generation = 0;
  // A live instance is left in place, but a reference whose component has died tests false, so a
  // component of the next scene can take over. Publishing happens at start, not at creation, which
  // is why the tests run a frame before they read the reference.
  void on_start() override {
    if (!instance) instance = this;
  }
};

}  // namespace

ENGINE_REFLECT(Singleton) {
  t.static_field("instance", &Singleton::instance);
}

namespace {

class Scenes : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    // The reference is static and outlives a test's world, so it is cleared before the scenes are
    // set up.
    Singleton::instance.reset();
    world().scenes().add(0, "First", [this](engine::World& w) {
      auto& s = w.create_object("single").add_component<Singleton>();
      // The count runs on across both scenes: First and then Second give generations 1 and 2, so
      // the number tells which build published.
      s.generation = ++builds;
      auto& keeper = w.create_object("keeper");
      w.keep_across_scenes(keeper);
      w.create_object("local");
    });
    world().scenes().add(1, "Second", [this](engine::World& w) {
      w.create_object("single").add_component<Singleton>().generation = ++builds;
    });
  }
  int builds = 0;
};

TEST_F(Scenes, ChangeUnloadsTheSceneButKeepsSurvivors) {
  world().change_scene_now(0);
  EXPECT_EQ(world().active_scene_name(), "First");
  EXPECT_TRUE(world().load_scene("Second"));
  frames(1);
  EXPECT_EQ(world().active_scene_index(), 1);
  EXPECT_EQ(world().active_scene_name(), "Second");
  EXPECT_NE(world().find_object("keeper"), nullptr);
  EXPECT_EQ(world().find_object("local"), nullptr);
  auto roots = world().roots();
  // One root comes from Second and one was kept from First; First's own "single" and "local" have
  // gone.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "single");  // the scene's roots first, then the survivors
  EXPECT_EQ(roots[1]->name(), "keeper");
}

TEST_F(Scenes, PublishedInstanceGoesStaleUntilTheNextScenePublishes) {
  world().change_scene_now(0);
  frames(1);
  ASSERT_TRUE(Singleton::instance);
  EXPECT_EQ(Singleton::instance->generation, 1);
  world().change_scene_now(1);
  EXPECT_FALSE(Singleton::instance);  // the old one died with its scene
  // Tells a reference whose target has died from one that was never filled.
  EXPECT_TRUE(Singleton::instance.was_set());
  frames(1);
  ASSERT_TRUE(Singleton::instance);
  EXPECT_EQ(Singleton::instance->generation, 2);
}

TEST_F(Scenes, ReloadingASceneAddsAnotherSurvivor) {
  world().change_scene_now(0);
  // The builder runs again and makes a second keeper while the first survives the change: 1 + 1 =
  // 2.
  world().change_scene_now(0);
  int keepers = 0;
  for (const auto& o : world().objects()) keepers += o->name() == "keeper";
  EXPECT_EQ(keepers, 2);
}

TEST_F(Scenes, AsynchronousLoadReportsProgressAndFinishesInAFewFrames) {
  world().change_scene_now(0);
  auto load = world().load_scene_async("Second");
  EXPECT_FALSE(load->done);
  int n = 0;
  // The bound of 10 frames makes a load that never finishes fail the checks below instead of
  // hanging the test.
  while (!load->done && n < 10) {
    frames(1);
    ++n;
    if (!load->done) {
      EXPECT_GT(load->progress, 0);
    }
  }
  EXPECT_TRUE(load->done);
  EXPECT_LE(n, 3);
  EXPECT_EQ(world().active_scene_name(), "Second");
}

TEST_F(Scenes, UnknownScenesAreLoggedAndNothingChanges) {
  world().change_scene_now(0);
  EXPECT_FALSE(world().load_scene("Nowhere"));
  EXPECT_FALSE(world().load_scene(42));
  auto load = world().load_scene_async("Nowhere");
  // An unknown name still gives a load object, already done, so a loop like the one above would
  // end at once.
  EXPECT_TRUE(load->done);
  frames(3);
  EXPECT_EQ(world().active_scene_name(), "First");
  // One line from load_scene and one from load_scene_async.
  EXPECT_EQ(engine::log().count("no scene named \"Nowhere\" in the build list"), 2u);
  EXPECT_EQ(engine::log().count("no scene at build index 42"), 1u);
}

TEST_F(Scenes, ObjectsCreatedDuringPlayBelongToTheActiveScene) {
  world().change_scene_now(0);
  world().create_object("spawned");
  world().change_scene_now(1);
  EXPECT_EQ(world().find_object("spawned"), nullptr);
}

}  // namespace
