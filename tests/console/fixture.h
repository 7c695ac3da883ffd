#pragma once
// A small garage scene for the console tests: a probe component with a field of every kind,
// controls of each sort, same-named siblings, names that need quotes, inactive objects, and
// classes that have one, several or no instances.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/ui/widgets.h"

namespace console_test {

enum class Mode { idle, racing, finished };

// A point on the track, read through lists of records.
struct TestPoint {
  ENGINE_RECORD(TestPoint)
  engine::Vec3 Position{0};
  int Lap = 0;
};

// The device clock's reading, shown the way date-time fields print.
struct Stamp {
  std::int64_t seconds = 0;
};

class TestProbe : public engine::Component {
  ENGINE_COMPONENT(TestProbe)
  int coins = 0;
  float speed = 0;
  double distance = 0;
  bool boosted = false;
  std::string label;
  engine::Vec3 spot{0};
  engine::Vec2 size{0};
  engine::Color tint{1, 0.5f, 0.25f, 1};
  Mode mode = Mode::idle;
  std::vector<int> laps;
  std::vector<TestPoint> points;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::SceneObject> nothing;
  engine::Ref<ui::Button> button;
  static inline int instances = 0;

  // What the frames saw.
  int frames_seen = 0;
  std::vector<std::string> pressed;  // "key@frame"
  int pointer_events = 0;
  engine::Vec2 pointer_at{0};
  int quit_at_frame = -1;
  int clicks_heard = 0;
  float slid = -1;
  std::string typed;
  int quits_heard = 0;
  std::vector<std::string> pauses_heard;

  void AddCoins(int n) { coins += n; }
  void SetLabel(std::string s) { label = std::move(s); }
  void Boost(bool on, float to) {
    boosted = on;
    speed = to;
  }
  void Aim(engine::SceneObject* o) { target = o; }
  void Quit();
  void SetTimeScale(float s);
  void DropTarget();
  void Log(std::string line);
  Stamp now() const;

  void on_frame() override;
  void on_app_quit() override { ++quits_heard; }
  void on_app_pause(bool paused) override { pauses_heard.push_back(paused ? "pause" : "resume"); }
};

// A class with two instances on active objects.
class TestTwin : public engine::Component {
  ENGINE_COMPONENT(TestTwin)
  int n = 0;
};

// A class whose only instance is on an inactive object.
class TestLonely : public engine::Component {
  ENGINE_COMPONENT(TestLonely)
  int n = 7;
};

// A class that never has an instance, with a static member.
class TestGhost : public engine::Component {
  ENGINE_COMPONENT(TestGhost)
  static inline int haunts = 3;
  int n = 0;
};

void build_garage(engine::World& world);
void build_track(engine::World& world);

class ConsoleTest : public ::testing::Test {
 public:
  struct Printed {
    int status;
    std::string text;
  };

 protected:
  ConsoleTest();
  ~ConsoleTest() override;

  // Runs a script (one line per line of `script`) and keeps what it printed.
  int run(std::string_view script);
  std::string out() const { return output_.str(); }
  // `print EXPR` alone: what it printed (or the error), without the final newline.
  Printed print(std::string_view expr);
  // The probe on the active Manager object.
  TestProbe& probe();
  engine::SceneObject& object(std::string_view name);

  engine::World world;
  std::unique_ptr<prefs::Store> store = prefs::Store::in_memory();

 private:
  std::ostringstream output_;

 protected:
  console::Console console{world, output_};
};

}  // namespace console_test

ENGINE_ENUM_NAMES(console_test::Mode, "idle", "racing", "finished")
