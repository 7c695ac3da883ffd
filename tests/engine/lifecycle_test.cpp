// The order of component callbacks through a scene's life.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/reflect.h"
#include "tests/support/fixture.h"

namespace {

std::vector<std::string> calls;

class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
  std::string id;
  int frames = 0;
  void on_created() override { calls.push_back(id + ".created"); }
  void on_enabled() override { calls.push_back(id + ".enabled"); }
  void on_start() override { calls.push_back(id + ".start"); }
  void on_frame() override {
    ++frames;
    calls.push_back(id + ".frame");
  }
  void on_late_frame() override { calls.push_back(id + ".late"); }
  void on_disabled() override { calls.push_back(id + ".disabled"); }
  void on_destroyed() override { calls.push_back(id + ".destroyed"); }
  void on_app_pause(bool p) override { calls.push_back(id + (p ? ".paused" : ".resumed")); }
  void on_app_quit() override { calls.push_back(id + ".quit"); }
};

}  // namespace

ENGINE_REFLECT(Probe) {
  t.field("id", &Probe::id).field("frames", &Probe::frames);
}

namespace {

class Lifecycle : public testing_support::WorldTest {
 protected:
  void SetUp() override { calls.clear(); }
  Probe& probe(engine::SceneObject& o, std::string id) {
    auto& p = o.add_component<Probe>();
    p.id = std::move(id);
    return p;
  }
};

TEST_F(Lifecycle, SceneComponentsAreAllCreatedBeforeAnyStarts) {
  world().scenes().add(0, "A", [&](engine::World& w) {
    auto& a = w.create_object("a");
    probe(a, "a");
    // Fields set after add_component are in place before the created callback runs.
    EXPECT_TRUE(calls.empty());
    probe(w.create_object("b"), "b");
  });
  world().change_scene_now(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.created", "b.created", "a.enabled", "b.enabled"}));
  calls.clear();
  frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "b.start", "a.frame", "b.frame", "a.late", "b.late",
                                             "a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(Lifecycle, ComponentAddedDuringPlayIsCreatedAtOnceAndStartsNextFrame) {
  auto& o = world().create_object("o");
  o.add_component<Probe>();
  EXPECT_EQ(calls, (std::vector<std::string>{".created", ".enabled"}));  // before any field could be set
  calls.clear();
  // Built as a unit, a copy made at run time gets its fields first, as a scene's objects do.
  world().build([&] { probe(world().create_object("copy"), "p"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"p.created", "p.enabled"}));
  calls.clear();
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{".start", "p.start", ".frame", "p.frame", ".late", "p.late"}));
}

TEST_F(Lifecycle, ActivationOfParentsDrivesEnableAndDisable) {
  auto& parent = world().create_object("parent");
  auto& child = world().create_object("child", &parent);
  probe(child, "c");
  frames(1);
  calls.clear();

  parent.set_active(false);
  EXPECT_FALSE(child.active_in_hierarchy());
  EXPECT_TRUE(child.active_self());
  frames(1);                // inactive: no frame callbacks
  child.set_active(false);  // no change in the hierarchy: no callback
  child.set_active(true);
  parent.set_active(true);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.disabled", "c.enabled", "c.frame", "c.late"}));
}

// The activity in the hierarchy is kept per object, so every change above an object has to
// reach it: its own flag, a parent's or grandparent's, and a move under another parent.
TEST_F(Lifecycle, ActivityInTheHierarchyFollowsEveryChangeAbove) {
  auto& top = world().create_object("top");
  auto& off = world().create_object("off");
  off.set_active(false);
  auto& mid = world().create_object("mid", &top);
  auto& leaf = world().create_object("leaf", &mid);
  probe(leaf, "l");
  calls.clear();
  struct Step {
    std::function<void()> change;
    bool leaf_active;
  } steps[] = {
      {[&] { top.set_active(false); }, false},  {[&] { mid.set_active(false); }, false},
      {[&] { top.set_active(true); }, false},  // mid is still off
      {[&] { mid.set_active(true); }, true},    {[&] { mid.set_parent(&off); }, false},
      {[&] { off.set_active(true); }, true},    {[&] { off.set_active(false); }, false},
      {[&] { mid.set_parent(nullptr); }, true}, {[&] { leaf.set_parent(&off); }, false},
      {[&] { leaf.set_parent(&top); }, true},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i].change();
    EXPECT_EQ(leaf.active_in_hierarchy(), steps[i].leaf_active) << "step " << i;
  }
  // One callback per real change, none for steps that left the leaf as it was.
  EXPECT_EQ(calls, (std::vector<std::string>{"l.disabled", "l.enabled", "l.disabled", "l.enabled",
                                             "l.disabled", "l.enabled", "l.disabled", "l.enabled"}));
}

TEST_F(Lifecycle, ComponentOnInactiveObjectIsCreatedWhenFirstActivated) {
  auto& o = world().create_object("o");
  o.set_active(false);
  auto& p = probe(o, "p");
  frames(3);
  EXPECT_TRUE(calls.empty());
  o.set_active(true);
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.created", "p.enabled", "p.start", "p.frame", "p.late"}));
  // Start runs once, however often the object is switched.
  o.set_active(false);
  o.set_active(true);
  frames(1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.start"), 1);
  EXPECT_EQ(p.frames, 2);
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrames) {
  auto& o = world().create_object("o");
  auto& p = probe(o, "p");
  frames(1);
  p.set_enabled(false);
  frames(3);
  EXPECT_EQ(p.frames, 1);
  p.set_enabled(true);
  frames(1);
  EXPECT_EQ(p.frames, 2);
}

// Switched off between its enable callback and its first frame: the queued start is dropped
// until it is live again, and then it starts once.
TEST_F(Lifecycle, ComponentSwitchedOffBeforeItsFirstFrameNeverStarts) {
  auto& o = world().create_object("o");
  auto& p = probe(o, "p");
  auto& other = world().create_object("other");
  probe(other, "q");
  p.set_enabled(false);
  other.set_active(false);
  frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{".created", ".enabled", ".created", ".enabled", "p.disabled",
                                             "q.disabled"}));
  calls.clear();
  p.set_enabled(true);
  other.set_active(true);
  frames(2);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"p.enabled", "q.enabled", "p.start", "q.start", "p.frame", "q.frame",
                                      "p.late", "q.late", "p.frame", "q.frame", "p.late", "q.late"}));
}

class Destroyer : public engine::Component {
 public:
  engine::SceneObject* victim = nullptr;
  void on_frame() override {
    if (victim) world().destroy(*victim);
    victim = nullptr;
  }
};

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
  auto& killer = world().create_object("killer").add_component<Destroyer>();
  auto& victim = world().create_object("victim");
  auto& child = world().create_object("child", &victim);
  auto& p = probe(child, "v");
  engine::Ref<Probe> ref(&p);
  engine::Ref<engine::SceneObject> obj_ref(&victim);
  frames(1);
  calls.clear();

  killer.victim = &victim;
  frames(1);
  // The victim was created after the killer, so it was skipped once destroyed, and its
  // teardown callbacks ran at the end of the frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"v.disabled", "v.destroyed"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(obj_ref);
  EXPECT_EQ(world().find_object("victim"), nullptr);
  EXPECT_EQ(world().objects().size(), 1u);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
  auto& o = world().create_object("o");
  auto& p = probe(o, "p");
  engine::Ref<Probe> ref(&p);
  world().destroy(p);
  EXPECT_EQ(o.get_component<Probe>(), nullptr);  // look-ups ignore it at once
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world().find_object("o"), &o);
  EXPECT_TRUE(o.components().empty());
}

TEST_F(Lifecycle, ApplicationPauseAndQuitReachActiveComponents) {
  auto& o = world().create_object("o");
  probe(o, "on");
  auto& off = world().create_object("off");
  probe(off, "off");
  frames(1);
  off.set_active(false);
  calls.clear();
  world().app_pause(true);
  world().app_pause(false);
  world().app_quit();
  EXPECT_EQ(calls, (std::vector<std::string>{"on.paused", "on.resumed", "on.quit"}));
  EXPECT_TRUE(world().quit_requested());
}

TEST_F(Lifecycle, LookUpsSeeActiveObjectsInCreationOrder) {
  auto& a = world().create_object("car");
  a.set_tag("Ai");
  auto& b = world().create_object("car");
  b.set_tag("Ai");
  auto& c = world().create_object("hidden");
  c.set_tag("Ai");
  c.set_active(false);
  probe(c, "hidden");
  EXPECT_EQ(world().find_objects_with_tag("Ai"), (std::vector<engine::SceneObject*>{&a, &b}));
  EXPECT_EQ(world().find_object("car"), &a);
  EXPECT_EQ(world().find_object("hidden"), nullptr);
  EXPECT_EQ(world().find_component<Probe>(), nullptr);
  // An object's own component is found whether it is active or not.
  EXPECT_NE(c.get_component<Probe>(), nullptr);
}

}  // namespace

namespace {

// Component look-ups answer from a kept list: every change to who is there shows at once.
TEST_F(Lifecycle, ComponentLookUpsFollowEveryChangeAtOnce) {
  auto& parent = world().create_object("parent");
  auto& a = world().create_object("a", &parent);
  auto& b = world().create_object("b");
  Probe& pa = probe(a, "a");
  EXPECT_EQ(world().find_components<Probe>(), (std::vector<Probe*>{&pa}));
  Probe& pb = probe(b, "b");
  EXPECT_EQ(world().find_components<Probe>(), (std::vector<Probe*>{&pa, &pb}));
  parent.set_active(false);  // a goes with its parent
  EXPECT_EQ(world().find_components<Probe>(), (std::vector<Probe*>{&pb}));
  a.set_parent(nullptr);  // and comes back away from it
  EXPECT_EQ(world().find_component<Probe>(), &pa);
  world().destroy(pa);
  EXPECT_EQ(world().find_components<Probe>(), (std::vector<Probe*>{&pb}));
  world().destroy(b);
  EXPECT_EQ(world().find_component<Probe>(), nullptr);
  frames(1);  // freed now: nothing found may point at them
  EXPECT_TRUE(world().find_components<Probe>().empty());
  Probe& again = probe(a, "again");
  EXPECT_EQ(world().find_components<Probe>(), (std::vector<Probe*>{&again}));
}

}  // namespace

namespace {

// Every-frame callbacks declared out of reach or inherited from a parent class still run.
class Private : public engine::Component {
  ENGINE_COMPONENT(Private)
  int frames = 0, lates = 0;

 private:
  void on_frame() override { ++frames; }
  void on_late_frame() override { ++lates; }
};

class Heir : public Probe {
  ENGINE_COMPONENT(Heir)
};

class Quiet : public engine::Component {
  ENGINE_COMPONENT(Quiet)
};

}  // namespace

ENGINE_REFLECT(Private) {}
ENGINE_REFLECT(Heir) {}
ENGINE_REFLECT(Quiet) {}

namespace {

// Throws from the one callback named in `fails_in`, every time it is called.
class Faulty : public engine::Component {
  ENGINE_COMPONENT(Faulty)
  std::string fails_in;
  bool throws_a_number = false;
  int calls_of_it = 0;
  void fail(const char* callback) {
    if (fails_in != callback) return;
    ++calls_of_it;
    if (throws_a_number) throw 7;
    throw std::runtime_error("wheel came off");
  }
  void on_start() override { fail("start"); }
  void on_frame() override { fail("frame"); }
  void on_late_frame() override { fail("late frame"); }
  void on_disabled() override { calls.push_back("faulty.disabled"); }
};

}  // namespace

ENGINE_REFLECT(Faulty) {}

namespace {

TEST_F(Lifecycle, FrameCallbacksRunWhereverTheClassGotThem) {
  auto& o = world().create_object("o");
  o.add_component<Quiet>();
  auto& hidden = o.add_component<Private>();
  auto& heir = o.add_component<Heir>();
  heir.id = "heir";
  frames(3);
  EXPECT_EQ(hidden.frames, 3);
  EXPECT_EQ(hidden.lates, 3);
  EXPECT_EQ(heir.frames, 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "heir.late"), 3);
}

TEST_F(Lifecycle, AThrowingCallbackDisablesItsComponentAndTheFrameGoesOn) {
  struct Case {
    const char* callback;
    bool throws_a_number;
    const char* line;
  };
  for (const Case& c : {
           Case{"start", false,
                "start callback stopped by an error: wheel came off; the component is disabled"},
           Case{"frame", false,
                "frame callback stopped by an error: wheel came off; the component is disabled"},
           Case{"late frame", true,
                "late frame callback stopped by an error: an unknown error; the component is disabled"},
       }) {
    reset_world();
    calls.clear();
    engine::log().clear();
    auto& body = world().create_object("body", &world().create_object("car"));
    auto& faulty = body.add_component<Faulty>();
    faulty.fails_in = c.callback;
    faulty.throws_a_number = c.throws_a_number;
    auto& after = probe(body, "after");
    frames(3);
    EXPECT_EQ(engine::log().count(c.line), 1u) << c.callback;
    EXPECT_EQ(engine::log().recent_from("car/body:Faulty"), std::vector<std::string>{c.line}) << c.callback;
    EXPECT_EQ(faulty.calls_of_it, 1) << c.callback;
    EXPECT_FALSE(faulty.enabled()) << c.callback;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "faulty.disabled"), 1) << c.callback;
    // The component after it, on the same object, had every callback of every frame.
    EXPECT_EQ(after.frames, 3) << c.callback;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "after.late"), 3) << c.callback;
  }
}

}  // namespace
