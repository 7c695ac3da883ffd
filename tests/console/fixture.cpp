/*
 * Builds the garage and track scenes and runs console scripts against them for the tests. The
 * reflection blocks register the names that scripts use to reach the components, and
 * build_garage() wires the controls so that their events write into the probe on Manager. A test
 * sends text through run(), which feeds the console, and then reads the effect from the printed
 * output or directly from probe(). The world, the console and the preferences store last for one
 * test, so queued input and scene changes carry over from one run() to the next.
 */
#include "tests/console/fixture.h"

#include "platform/audio/sound.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"

// Lets reflection carry a Stamp as a date-time value. It has to come before the TestProbe block
// below, because a specialization must be declared before the first use that would instantiate the
// template.
template <>
struct engine::ValueTraits<console_test::Stamp> {
  static const char* kind() { return "datetime"; }
  static Value to(const console_test::Stamp& s) { return Value::datetime(s.seconds); }
};

namespace console_test {

using engine::SceneObject;

void TestProbe::Quit() {
  world().request_quit();
}
void TestProbe::SetTimeScale(float s) {
  world().set_time_scale(s);
}
// Does nothing when no target is set, since an empty reference must not be dereferenced.
void TestProbe::DropTarget() {
  if (target) world().destroy(*target);
}
void TestProbe::Log(std::string line) {
  engine::log(line);
}
// The cast keeps whole seconds, so a fraction of a second on the clock is dropped.
Stamp TestProbe::now() const {
  return {static_cast<std::int64_t>(world().clock().now())};
}

// Records what one frame delivered. The counter goes up first, so the first frame is 1 and a key
// pressed in it is noted as "space@1".
void TestProbe::on_frame() {
  ++frames_seen;
  // Keys pressed in the same frame are noted in the order of this list, not in the order they were
  // pressed. Other keys leave no trace here.
  for (const char* k : {"1", "2", "space", "escape"})
    if (world().input().key_pressed(k)) pressed.push_back(std::string(k) + "@" + std::to_string(frames_seen));
  const auto& events = world().input().pointer_events();
  pointer_events += static_cast<int>(events.size());
  // Only the last position of the frame is kept, and a frame without events leaves the earlier one
  // in place.
  if (!events.empty()) pointer_at = events.back().position;
  // The default of -1 never matches, because frames_seen is at least 1 by now.
  if (frames_seen == quit_at_frame) world().request_quit();
}

ENGINE_REFLECT(TestPoint) {
  t.field("Position", &TestPoint::Position).field("Lap", &TestPoint::Lap);
}

// The strings are the names that scripts and the expected outputs use, so renaming one breaks them
// even though the C++ still compiles. "now" is registered as a getter and is worked out at each
// read.
ENGINE_REFLECT(TestProbe) {
  t.field("coins", &TestProbe::coins)
      .field("speed", &TestProbe::speed)
      .field("distance", &TestProbe::distance)
      .field("boosted", &TestProbe::boosted)
      .field("label", &TestProbe::label)
      .field("spot", &TestProbe::spot)
      .field("size", &TestProbe::size)
      .field("tint", &TestProbe::tint)
      .field("mode", &TestProbe::mode)
      .field("laps", &TestProbe::laps)
      .field("points", &TestProbe::points)
      .field("target", &TestProbe::target)
      .field("nothing", &TestProbe::nothing)
      .field("button", &TestProbe::button)
      .static_field("instances", &TestProbe::instances)
      .field("frames_seen", &TestProbe::frames_seen)
      .field("pressed", &TestProbe::pressed)
      .field("pointer_events", &TestProbe::pointer_events)
      .field("pointer_at", &TestProbe::pointer_at)
      .field("quit_at_frame", &TestProbe::quit_at_frame)
      .field("clicks_heard", &TestProbe::clicks_heard)
      .field("slid", &TestProbe::slid)
      .field("typed", &TestProbe::typed)
      .field("quits_heard", &TestProbe::quits_heard)
      .field("pauses_heard", &TestProbe::pauses_heard)
      .property("now", [](TestProbe& p) { return p.now(); })
      .op("AddCoins", &TestProbe::AddCoins)
      .op("SetLabel", &TestProbe::SetLabel)
      .op("Boost", &TestProbe::Boost)
      .op("Aim", &TestProbe::Aim)
      .op("Quit", &TestProbe::Quit)
      .op("SetTimeScale", &TestProbe::SetTimeScale)
      .op("DropTarget", &TestProbe::DropTarget)
      .op("Log", &TestProbe::Log);
}

ENGINE_REFLECT(TestTwin) {
  t.field("n", &TestTwin::n);
}
ENGINE_REFLECT(TestLonely) {
  t.field("n", &TestLonely::n);
}
ENGINE_REFLECT(TestGhost) {
  t.static_field("haunts", &TestGhost::haunts).field("n", &TestGhost::n);
}

// Manager (TestProbe)
//   "All Audio Sources" (SoundSource)
// Canvas (Canvas)
//   Panel (Widget)
//     Play (Button), Locked (Button, not interactable), Hidden (Button, inactive)
//   Slot, Slot, Slot (Label "slot k")
//   Volume (Slider 0..10), Scroll (Scrollbar), Name (InputField)
// "Odd.Name"
// Car, Car
// Spare (inactive, TestProbe)
// Attic (inactive, TestLonely)
// TwinA (TestTwin), TwinB (TestTwin)
void build_garage(engine::World& world) {
  SceneObject& manager = world.create_object("Manager");
  auto& probe = manager.add_component<TestProbe>();
  probe.coins = 5;
  probe.speed = 0.5f;
  probe.distance = 12.25;
  probe.label = "005";
  probe.spot = {1, 2.5f, -3};
  probe.size = {4, 8};
  probe.laps = {1, 2, 3};
  probe.points = {{{0, 0, 0}, 1}, {{10, 0, 5}, 1}, {{20, 1, 10}, 2}};
  // The spaces in this name force scripts to put it in quotes.
  SceneObject& audio_obj = world.create_object("All Audio Sources", &manager);
  audio_obj.add_component<audio::SoundSource>().volume = 0.75f;

  SceneObject& canvas = world.create_object("Canvas");
  canvas.add_component<ui::Canvas>();
  SceneObject& panel = world.create_object("Panel", &canvas);
  panel.add_component<ui::Widget>();
  auto& play = world.create_object("Play", &panel).add_component<ui::Button>();
  // The text given to bind() is what printing onClick shows. The handler holds a reference to the
  // probe, so the probe must outlive the button's use.
  play.onClick.bind(probe, "TestProbe.clicks_heard", [&probe] { ++probe.clicks_heard; });
  auto& locked = world.create_object("Locked", &panel).add_component<ui::Button>();
  locked.interactable = false;
  // Locked and Hidden count into the same field as Play, so a press that wrongly got through to
  // them would show up in clicks_heard.
  locked.onClick.bind(probe, "TestProbe.clicks_heard", [&probe] { ++probe.clicks_heard; });
  SceneObject& hidden = world.create_object("Hidden", &panel);
  auto& hidden_button = hidden.add_component<ui::Button>();
  hidden_button.onClick.bind(probe, "TestProbe.clicks_heard", [&probe] { ++probe.clicks_heard; });
  hidden.set_active(false);
  // The siblings share one name on purpose: scripts tell them apart as Slot#0 to Slot#2, and the
  // label text confirms which one was reached.
  for (int k = 0; k < 3; ++k)
    world.create_object("Slot", &canvas).add_component<ui::Label>().text = "slot " + std::to_string(k);
  auto& slider = world.create_object("Volume", &canvas).add_component<ui::Slider>();
  slider.maxValue = 10;
  // The slider and the scrollbar both report into slid. It starts at -1, a value the tests never
  // slide to, so -1 means that no change was heard.
  slider.onValueChanged.bind(probe, "TestProbe.slid", [&probe](float v) { probe.slid = v; });
  auto& scroll = world.create_object("Scroll", &canvas).add_component<ui::Scrollbar>();
  scroll.onValueChanged.bind(probe, "TestProbe.slid", [&probe](float v) { probe.slid = v; });
  auto& field = world.create_object("Name", &canvas).add_component<ui::InputField>();
  field.onEndEdit.bind(probe, "TestProbe.typed", [&probe](std::string s) { probe.typed = s; });

  world.create_object("Odd.Name");
  world.create_object("Car");
  world.create_object("Car").set_local_position({5, 0, 0});

  SceneObject& spare = world.create_object("Spare");
  // The 99 gives away a lookup that picks this inactive probe instead of the one on Manager, which
  // has 5.
  spare.add_component<TestProbe>().coins = 99;
  spare.set_active(false);
  SceneObject& attic = world.create_object("Attic");
  attic.add_component<TestLonely>();
  attic.set_active(false);
  world.create_object("TwinA").add_component<TestTwin>();
  world.create_object("TwinB").add_component<TestTwin>();

  // References to other objects are filled in once those exist. The probe's nothing is left unset,
  // so that it reads as absent.
  probe.target = &panel;
  probe.button = &play;
}

void build_track(engine::World& world) {
  world.create_object("Finish");
}

// The store is installed and the shared log cleared before the garage is built, so a test does not
// start with preferences or log lines from an earlier one.
ConsoleTest::ConsoleTest() {
  prefs::install(store.get());
  engine::log().clear();
  world.scenes().add(0, "Garage", build_garage);
  world.scenes().add(1, "Track", build_track);
  world.change_scene_now(0);
}

// The destructor's body runs before the members are destroyed, so the installed pointer is cleared
// while the store still exists.
ConsoleTest::~ConsoleTest() {
  prefs::install(nullptr);
}

// Clears the earlier output first, so out() holds only the latest run. The name "test.crs" is what
// error messages show before the line number.
int ConsoleTest::run(std::string_view script) {
  output_.str("");
  std::istringstream in{std::string(script)};
  return console.run(in, "test.crs");
}

// Removes just the one newline that print adds, so a newline belonging to the value itself would
// stay.
ConsoleTest::Printed ConsoleTest::print(std::string_view expr) {
  int status = run("print " + std::string(expr));
  std::string text = out();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return {status, text};
}

// Goes through the name Manager, and so never returns the probe on Spare. The object must carry a
// TestProbe, because the result is dereferenced unchecked.
TestProbe& ConsoleTest::probe() {
  return *object("Manager").get_component<TestProbe>();
}

// Returns the first match in the world's order, so for a repeated name such as Car the others
// cannot be reached this way. A missing name throws, which fails the test with the name in the
// message.
engine::SceneObject& ConsoleTest::object(std::string_view name) {
  for (const auto& o : world.objects())
    if (o->name() == name) return *o;
  throw std::runtime_error("no object " + std::string(name));
}

}  // namespace console_test
