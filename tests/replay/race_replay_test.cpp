// Races recorded as the game plays them, and played back in a fresh world on nothing but what
// the recording holds: the same frames, result, standings, laps and every car where it was.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "game/classic_menu/Mod_selection.h"
#include "game/replay/race_session.h"
#include "platform/console/console.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/ui/interface.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "tests/net/local_server.h"

namespace {

namespace fs = std::filesystem;
using replay::Recording;

class RaceReplays : public ::testing::Test {
 protected:
  RaceReplays() {
    prefs::install(store_.get());
    engine::log().clear();
  }
  ~RaceReplays() override {
    reset_process();
    prefs::install(nullptr);
  }

  // What a new process starts with, so a playback sets up everything itself.
  static void reset_process() {
    Mod_selection::mod = 0;
    vehicle::set_steering_mode(vehicle::SteeringMode::tilt);
    vehicle::set_tilt(0);
  }

  static std::unique_ptr<engine::World> make_world(const fs::path& data = {}) {
    auto w = std::make_unique<engine::World>();
    w->device().persistent_data_path = data.string();
    scenes::add_build_list(w->scenes());
    ui::attach_interface(*w);
    return w;
  }

  // Runs a console script on the player's store; the race it ran, as recorded.
  Recording record(const std::string& script, const fs::path& data = {}) {
    auto w = make_world(data);
    std::ostringstream out;
    console::Console console(*w, out);
    std::istringstream in(script);
    EXPECT_EQ(console.run(in, "test"), 0) << out.str();
    // A race still on ends as leaving it would end it.
    replay::session(*w).end();
    Recording r = replay::session(*w).current();
    reset_process();
    return r;
  }

  // Plays `r` in a new world whose store holds only what the race read.
  static Recording play(const Recording& r) {
    auto store = prefs::Store::in_memory();
    for (const auto& v : r.stored)
      if (v.value) std::visit([&](const auto& x) { set(*store, v.key, x); }, *v.value);
    prefs::Store& before = prefs::current();
    prefs::install(store.get());
    auto w = make_world();
    auto& session = replay::session(*w);
    session.play(r);
    w->change_scene_now(w->scenes().by_name(r.scene)->index);
    while (session.next_frame_time()) session.step();
    Recording out = session.current();
    w.reset();
    prefs::install(&before);
    reset_process();
    return out;
  }
  static void set(prefs::Store& s, const std::string& k, int v) { s.set_int(k, v); }
  static void set(prefs::Store& s, const std::string& k, float v) { s.set_float(k, v); }
  static void set(prefs::Store& s, const std::string& k, const std::string& v) { s.set_string(k, v); }

  static void expect_same_race(const Recording& recorded, const Recording& played) {
    EXPECT_EQ(played.frames(), recorded.frames());
    ASSERT_EQ(played.runs.size(), recorded.runs.size());
    for (std::size_t i = 0; i < played.runs.size(); ++i) {
      EXPECT_TRUE(replay::same(played.runs[i].step, recorded.runs[i].step)) << "run " << i;
      EXPECT_EQ(played.runs[i].frames, recorded.runs[i].frames) << "run " << i;
    }
    EXPECT_EQ(played.level, recorded.level);
    EXPECT_EQ(played.outcome, recorded.outcome);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(played.race_time),
              std::bit_cast<std::uint64_t>(recorded.race_time));
    EXPECT_EQ(played.standings, recorded.standings);
    EXPECT_EQ(played.laps, recorded.laps);
    EXPECT_EQ(played.fingerprint, recorded.fingerprint) << "the cars did not end where they did";
  }

  std::unique_ptr<prefs::Store> store_ = prefs::Store::in_memory();
};

// A lap race at the keys: the pedals, the steering keys, the tilt, the nitro, the camera keys,
// a pause and a resume, and a computer driver taken on and off.
const char* kAtTheKeys = R"(setpref int londonlevel 2
scene London
control gas down
wait 2
tilt 0.4
wait 1.5
control right down
wait 0.7
control right up
tilt -0.2
press "HUD Canvas"/"Nitro Button"
wait 3
key 2
wait 1
key 1
frames 1
press "HUD Canvas"/"Pause Button"
expect timescale == 0
wait 0.5
press Canvas/"Pause Panel"/Resume
control left down
wait 0.3
control left up
tilt 0
autopilot on
wait 20
autopilot off
control brake down
wait 1
control brake up
autopilot on
wait 100
expect UIManager.comp_pannel.active == true
)";

TEST_F(RaceReplays, APlayedBackRaceDrivesAsItWasRecorded) {
  const struct {
    const char* name;
    std::function<void()> before;
    std::string script;
    std::optional<replay::Outcome> outcome;  // when the script decides it
  } cases[] = {
      {"at the keys", [] {}, kAtTheKeys, replay::Outcome::complete},
      // The chapter choice and the steering mode live outside the store.
      {"a classic chapter steered by buttons",
       [] {
         Mod_selection::mod = 1;
         vehicle::set_steering_mode(vehicle::SteeringMode::buttons);
       },
       "setpref int c2 1\nscene Chapter2\ntilt 0.8\ncontrol gas down\nwait 3\nautopilot on\nwait 130\n",
       std::nullopt},
      // Odd frame times before and during the race leave the physics time over from the menu.
      {"odd frames after a menu", [] {},
       "dt 0.0137\nscene Garage\nframes 40\nsetpref int shangailevel 0\nscene Shanghai\nautopilot on\n"
       "wait 125\n",
       replay::Outcome::complete},
      // Left before the end: kept as it stood at its last frame.
      {"left before its end", [] {},
       "setpref int Capetownlevel 1\nscene CapeTown\ncontrol gas down\ntilt 0.3\nwait 10\nscene Garage\n",
       replay::Outcome::unfinished},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    Recording recorded = record(c.script);
    if (c.outcome) {
      EXPECT_EQ(recorded.outcome, *c.outcome);
    }
    EXPECT_GT(recorded.frames(), 500u);
    EXPECT_FALSE(recorded.standings.empty());
    expect_same_race(recorded, play(recorded));
  }
}

TEST_F(RaceReplays, AReplayHoldsWhatTheRaceReadAndNothingElse) {
  prefs::set_string("PlayerName", "Ace");
  prefs::set_int("coin", 700);
  prefs::set_int("selectedcar", 3);
  Recording r = record("setpref int londonlevel 0\nscene London\nframes 30\n");
  auto stored = [&](const std::string& key) -> const replay::StoredValue* {
    for (const auto& v : r.stored)
      if (v.key == key) return &v;
    return nullptr;
  };
  ASSERT_TRUE(stored("selectedcar"));
  EXPECT_EQ(stored("selectedcar")->value, prefs::Value(std::in_place_type<int>, 3));
  EXPECT_FALSE(stored("PlayerName"));
  EXPECT_FALSE(stored("coin"));
  ASSERT_TRUE(stored("londonlevel"));
  EXPECT_EQ(stored("londonlevel")->value, prefs::Value(std::in_place_type<int>, 0));
  EXPECT_EQ(&prefs::current(), store_.get()) << "the player's store is back in place";
}

// Two minutes at the keys, steering in short bursts all the way, fit in a few KiB.
TEST_F(RaceReplays, ATwoMinuteRaceAtTheKeysTakesAFewKiB) {
  testing_support::TempDir data;
  std::string script = "setpref int londonlevel 0\nscene London\ncontrol gas down\n";
  for (int i = 0; i < 120; ++i)
    script += std::string("control ") + (i % 2 ? "left" : "right") + " down\nwait 0.3\ncontrol " +
              (i % 2 ? "left" : "right") + " up\nwait 0.7\n";
  Recording r = record(script, data.path());
  EXPECT_GE(r.race_time, 115);
  EXPECT_GE(r.runs.size(), 200u);
  std::uintmax_t bytes = 0;
  for (const auto& e : fs::directory_iterator(data.path() / "replays")) bytes = fs::file_size(e.path());
  EXPECT_GT(bytes, 0u);
  EXPECT_LE(bytes, 4096u);
  RecordProperty("bytes", static_cast<int>(bytes));
}

TEST_F(RaceReplays, RecordingsAreKeptPrivatelyAndOnlyTheNewest) {
  testing_support::TempDir data;
  std::string script = "setpref int londonlevel 1\n";
  for (int i = 0; i < replay::RaceSession::kKept + 2; ++i) script += "scene London\nframes 3\n";
  script += "scene Garage\nframes 1\n";
  record(script, data.path());
  const fs::path folder = data.path() / "replays";
  int files = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    ++files;
    EXPECT_EQ(e.path().extension(), ".crreplay") << e.path() << ": nothing half-written stays";
    EXPECT_EQ(fs::status(e.path()).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_EQ(files, replay::RaceSession::kKept);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::mask, fs::perms::owner_all);
}

}  // namespace
