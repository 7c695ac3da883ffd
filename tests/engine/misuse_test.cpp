// Calls that break the engine's rules: debug builds stop with a message saying how to mend
// the call, release builds log it and carry on safely.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/reflect.h"
#include "tests/support/fixture.h"

namespace {

// Runs whatever a test stores in its two hooks from inside the engine's own frame and destroy
// callbacks, so a case can make its call at a moment the test body cannot reach. An unset hook is
// skipped, since calling an empty std::function throws.
class Meddler : public engine::Component {
  ENGINE_COMPONENT(Meddler)
  std::function<void(Meddler&)> in_frame, when_destroyed;
  void on_frame() override {
    if (in_frame) in_frame(*this);
  }
  void on_destroyed() override {
    if (when_destroyed) when_destroyed(*this);
  }
};

}  // namespace

ENGINE_REFLECT(Meddler) {}

namespace {

using EngineMisuseDeathTest = testing_support::WorldTest;

TEST_F(EngineMisuseDeathTest, EachMisuseIsCaughtAtTheEntryPoint) {
  struct Case {
    const char* misuse;
    std::function<void(engine::World&)> act;
    // A regular expression, matched against what the dying process writes to stderr.
    const char* assertion;  // debug builds
    const char* logged;     // release builds
  };
  const std::vector<Case> cases = {
      {"step from a frame callback",
       [](engine::World& w) {
         // Only stored here: the nested step happens once frames(1) runs the callback.
         w.create_object("o").add_component<Meddler>().in_frame = [](Meddler& m) { m.world().step(0.1); };
       },
       "World::step inside a frame.*invoke_later or a routine", "a step called inside a frame is ignored"},
      {"destroy of an object already torn down",
       [](engine::World& w) {
         auto& first = w.create_object("first");
         auto& second = w.create_object("second");
         second.add_component<Meddler>().when_destroyed = [&first](Meddler& m) { m.world().destroy(first); };
         // Goes before second, so that first is already torn down when second's callback names it.
         w.destroy(first);
         w.destroy(second);
       },
       "destroy of an object that is already gone: keep it in a Ref", "object \"first\" is already gone"},
  };
  for (const auto& c : cases) {
#ifdef NDEBUG
    // A new world and an empty log for each case, or the counts below would include earlier ones.
    reset_world();
    engine::log().clear();
    c.act(world());
    frames(1);
    EXPECT_EQ(engine::log().count(c.logged), 1u) << c.misuse;
    // Still 1: the outer frame finished and a nested step added none.
    EXPECT_EQ(world().time().frame, 1u) << c.misuse;
#else
    // The statement runs in a child process, so this world stays untouched and needs no reset
    // between cases.
    EXPECT_DEATH(
        {
          c.act(world());
          frames(1);
        },
        c.assertion)
        << c.misuse;
#endif
  }
}

TEST(RegistryDeathTest, ASecondTypeUnderOneNameIsRefusedInEveryBuild) {
  engine::Registry r;
  // Outside the death check, so only the second add can satisfy it.
  r.add("Car");
  EXPECT_DEATH(r.add("Car"), "two types register as \"Car\": rename one of them");
}

using EngineRules = testing_support::WorldTest;

TEST_F(EngineRules, DestroyingTwiceInAFrameAndLoadingASceneFromACallbackAreFine) {
  world().scenes().add(0, "Next", [](engine::World& w) { w.create_object("next"); });
  auto& doomed = world().create_object("doomed");
  world().create_object("o").add_component<Meddler>().in_frame = [&doomed](Meddler& m) {
    m.world().destroy(doomed);  // marked already: again before the frame ends does nothing
    m.world().load_scene(0);
  };
  // Marks the object before the frame starts, which makes the callback's destroy the second one.
  world().destroy(doomed);
  frames(1);
  EXPECT_EQ(world().active_scene_name(), "Next");
  EXPECT_NE(world().find_object("next"), nullptr);
}

}  // namespace
