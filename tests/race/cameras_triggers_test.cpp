// Camera rigs, the camera switch, minimap markers and the course triggers.
#include "game/race/Ai_map_refrence.h"
#include "game/race/CameraRotate.h"
#include "game/race/SwitchCamera.h"
#include "game/race/TargetView.h"
#include "game/race/TriggerComplete.h"
#include "game/race/Trigger_Events.h"
#include "game/race/Trigger_for_one_tag.h"
#include "game/race/WayPointCalculator.h"
#include "game/race/triggers_wit_fourtags.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

// The cases place objects by hand, run whole frames and then read positions or enabled flags, so a
// component's work has to be done within the frames a case steps.
class Cameras : public testing_support::WorldTest {};

TEST_F(Cameras, GarageRigGlidesToTheFirstViewpointAndSnapsWithAFastSpeed) {
  auto& rig = world().create_object("rig").add_component<TargetView>();
  auto& p0 = world().create_object("p0");
  p0.set_position({10, 2, 0});
  auto& p1 = world().create_object("p1");
  // No viewpoint is chosen before the first frame, so the check on Target shows that the rig picks
  // the first entry by itself.
  rig.Points = {&p0, &p1};
  rig.Speed = 60;  // speed x frame time = 1
  frames(1);
  EXPECT_EQ(rig.Target.get(), &p0);
  EXPECT_NEAR(glm::distance(rig.object().position(), p0.position()), 0, 1e-4);
  // 6 x 1/60 = 0.1, so one frame covers a tenth of the gap from x = 10 to the second point at x =
  // 0, which leaves the rig at 9.
  rig.Speed = 6;
  rig.SetPointTarget(1);
  frames(1);
  EXPECT_NEAR(rig.object().position().x, 9, 1e-4);  // a tenth of the way
}

TEST_F(Cameras, OrbitCameraCreatesOneTargetAndClampsItsDistance) {
  auto& cam = world().create_object("cam");
  auto& orbit = cam.add_component<CameraRotate>();
  frames(1);
  int targets = 0;
  // This rig was given no targetObject, so it has to make its own; counting by name also catches a
  // second one made by mistake.
  for (const auto& o : world().objects()) targets += o->name() == "Cam Target";
  EXPECT_EQ(targets, 1);

  auto& cam2 = world().create_object("cam2");
  auto& target = world().create_object("car");
  auto& o2 = cam2.add_component<CameraRotate>();
  o2.targetObject = &target;
  // The distance asked for is beyond the limit: 30 has to end up as 20.
  o2.averageDistance = 30;
  // Init runs after the target and distance are set, so that it starts from these values.
  o2.Init();
  frames(200);
  EXPECT_NEAR(glm::distance(cam2.position(), target.position()), 20, 0.05);
  (void)orbit;
}

TEST_F(Cameras, KeysSwitchCamerasAndTheCanvas) {
  auto& sw = world().create_object("switch").add_component<SwitchCamera>();
  sw.camera1 = &world().create_object("c1").add_component<render::Camera>();
  sw.camera2 = &world().create_object("c2").add_component<render::Camera>();
  auto& canvas = world().create_object("canvas");
  sw.MyCanvas = &canvas;
  frames(1);
  EXPECT_TRUE(sw.camera1->enabled());
  EXPECT_FALSE(sw.camera2->enabled());
  // The tap is queued before the frame that has to see it.
  world().input().queue_key_tap("2");
  frames(1);
  EXPECT_FALSE(canvas.active_self());
  EXPECT_TRUE(sw.camera2->enabled());
  world().input().queue_key_tap("1");
  frames(1);
  EXPECT_TRUE(canvas.active_self());
  EXPECT_TRUE(sw.camera1->enabled());
}

TEST_F(Cameras, MinimapMarkerHoversFiftyUnitsAboveItsCar) {
  auto& m = world().create_object("map").add_component<Ai_map_refrence>();
  auto& car = world().create_object("car");
  auto& marker = world().create_object("marker");
  // Cars and markers are paired by index: the first marker follows the first car.
  m.cars = {&car};
  m.mesh = {&marker};
  frames(1);
  // The car moves only after a frame has run, so the marker has to follow it rather than be placed
  // once. Height 2 + 50 gives 52, while x and z are the car's own.
  car.set_position({10, 2, -5});
  frames(1);
  EXPECT_EQ(marker.position(), Vec3(10, 52, -5));
}

// These cases call the trigger handlers directly and step no frames, so each result has to be
// there as soon as the call returns.
class Triggers : public testing_support::WorldTest {
 protected:
  engine::SceneObject& tagged(const char* tag) {
    auto& o = world().create_object(tag);
    o.set_tag(tag);
    return o;
  }
};

TEST_F(Triggers, FinishLineRecordsThePlayersPlaceAndHandsTheCarOver) {
  auto& ranker = world().create_object("ranker").add_component<WayPointCalculator>();
  ranker.PositionData.resize(3);
  // The last entry holds the place that is saved. With no "Ai" cars in this world the starting
  // place would be 1, so a Rank of 2 can only come from the standings.
  ranker.PositionData.back().Position = 2;
  auto& root = world().create_object("Player Car");
  root.add_component<vehicle::CarController>();
  auto& mid = world().create_object("Colliders", &root);
  // The tagged collider sits two levels below the car, and the computer driver has to appear on
  // that top object, not on the collider.
  auto& body = world().create_object("Body Collider", &mid);
  body.set_tag("Body1");
  auto& finish = world().create_object("finish").add_component<TriggerComplete>();
  // The enemy goes first because "Com" stays stored once the player has finished; in the other
  // order the absence check would fail.
  finish.on_trigger_enter(tagged("Enemy"));
  EXPECT_FALSE(prefs::has_key("Com"));
  EXPECT_EQ(engine::log().count("Enemy"), 1u);
  finish.on_trigger_enter(body);
  EXPECT_EQ(prefs::get_int("Com"), 1);
  EXPECT_EQ(prefs::get_int("Rank"), 2);
  EXPECT_NE(root.get_component<vehicle::ComputerDriver>(), nullptr);
}

TEST_F(Triggers, FinishBeforeTheStandingsExistTakesTheStartingPlace) {
  // Both passes share one world, so 0 has to come before 2: cars tagged in one pass would still be
  // counted in the next. The places expected are 1 and 3.
  for (int computer_cars : {0, 2}) {
    // Clears the place saved by the pass before, so that an old value cannot satisfy the check.
    prefs::delete_key("Rank");
    for (int k = 0; k < computer_cars; ++k) tagged("Ai");
    auto& root = world().create_object("car");
    auto& mid = world().create_object("Colliders", &root);
    auto& body = world().create_object("Body Collider", &mid);
    body.set_tag("Body1");
    auto& finish = world().create_object("finish").add_component<TriggerComplete>();
    finish.on_trigger_enter(body);
    EXPECT_EQ(prefs::get_int("Rank"), computer_cars + 1);
  }
}

TEST_F(Triggers, TagFiltersOfTheEventTriggers) {
  struct Case {
    const char* tag;
    bool four_tags, events;
  };
  const Case cases[] = {
      {"Player", true, true},  {"Enemy", true, true}, {"enemy1", true, false},
      {"enemy2", true, false}, {"Ai", false, false},  {"Body1", false, false},
  };
  auto& four = world().create_object("four").add_component<triggers_wit_fourtags>();
  auto& events = world().create_object("events").add_component<Trigger_Events>();
  int four_fired = 0, events_fired = 0;
  four.OnEnter.bind("count", [&] { ++four_fired; });
  events.OnEnter.bind("count", [&] { ++events_fired; });
  for (const auto& c : cases) {
    // The counters run on through all the cases, so each case compares against their values just
    // before its own car enters.
    int f0 = four_fired, e0 = events_fired;
    auto& car = tagged(c.tag);
    four.on_trigger_enter(car);
    events.on_trigger_enter(car);
    EXPECT_EQ(four_fired - f0, c.four_tags ? 1 : 0) << c.tag;
    EXPECT_EQ(events_fired - e0, c.events ? 1 : 0) << c.tag;
  }
}

TEST_F(Triggers, OneTagTriggerFiresOnEnterAndExitAndEmptyEventsAreFine) {
  auto& t = world().create_object("gate").add_component<Trigger_for_one_tag>();
  t.tag = "Player";
  auto& player = tagged("Player");
  auto& enemy = tagged("Enemy");
  t.on_trigger_enter(player);  // nothing bound yet: nothing happens
  int in = 0, out = 0;
  t.OnEnter.bind("in", [&] { ++in; });
  t.OnExit.bind("out", [&] { ++out; });
  t.on_trigger_enter(player);
  t.on_trigger_exit(player);
  t.on_trigger_enter(enemy);
  t.on_trigger_exit(enemy);
  // Of three enters, the first came before anything was bound and the last had another tag, so
  // just the middle one counts.
  EXPECT_EQ(in, 1);
  EXPECT_EQ(out, 1);
}

}  // namespace
