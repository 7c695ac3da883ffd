#pragma once
// Every race is recorded, frame by frame, from its first frame to its result; a recording can
// be played back into a fresh world and drives every car exactly as before.
//
// What a frame records is what came from outside the game's own code before the frame's
// callbacks ran: the frame and time scale it ran with, the player's driving controls and the
// device's tilt as the player's car finds them, the nitro, pause and resume clicks, the camera
// keys and whether a computer driver took the player's car. Playing back sets all of that
// between frames, where a script would, and lets the game do the rest. Which level it was,
// the saved state the race read and the simulation's leftover time come along, so the race
// starts where it started.
//
// A finished recording goes to "<data folder>/replays" (the newest ones are kept); a win of a
// lap level that beats the stored best run is kept as that level's best run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/first_reads.h"
#include "game/replay/replay_file.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace engine {
class World;
}
namespace ui {
class Button;
}

namespace replay {

// A level of a race scene, as its builder knows it.
struct LevelInfo {
  engine::Ref<engine::SceneObject> root;  // shown while it is the level raced
  int index = 0;
  std::uint64_t course_hash = 0;
  bool laps = false;  // a lap race
};

class RaceSession {
 public:
  // Frames of a race played in a window last this long, whatever the screen's refresh.
  static constexpr double kFrameTime = 1.0 / 60;
  // Recordings kept in the replays folder; older ones are removed.
  static constexpr int kKept = 20;
  // The path of the player's car is kept at this spacing of race time.
  static constexpr double kPathSpacing = 0.05;

  explicit RaceSession(engine::World& world);
  ~RaceSession();
  RaceSession(const RaceSession&) = delete;
  RaceSession& operator=(const RaceSession&) = delete;

  // A race scene's builder calls begin first, before anything of the scene is made, and
  // describe once its levels and buttons are.
  void begin(const std::string& scene);
  void describe(std::vector<LevelInfo> levels, ui::Button* nitro, ui::Button* pause, ui::Button* resume);
  // The race scene goes: a race without a result is kept as it stands.
  void end();

  // What the scene's bindings report.
  void clicked(Input what);
  void lap_line();
  void result(Outcome outcome);
  // The race scene's last word in each frame, once everything in it has moved: the frame's
  // outcome, the standings and the car's path are taken down.
  void frame_done();

  bool racing() const { return racing_; }
  bool playing() const { return played_ != nullptr; }
  // Game seconds since the race's first frame, this frame's included.
  double race_time() const { return race_time_; }
  // The level raced, once the scene has shown it.
  const LevelInfo* level();
  // The race so far; complete once decided().
  const Recording& current() const { return current_; }
  bool decided() const { return decided_; }
  // The file the last recording went to; empty when none was written.
  const std::filesystem::path& saved_to() const { return saved_to_; }

  // Playing back: hand over the recording, then build its scene (the caller installs a store
  // holding its stored values) and run the frames one by one.
  void play(Recording recording);
  const Recording* played() const { return played_.get(); }
  // The next recorded frame's time; nothing once every frame has run.
  std::optional<double> next_frame_time() const;
  // Runs the next recorded frame.
  void step();

 private:
  void capture();
  void apply(const Step& s);
  void finish();
  void save();
  std::uint64_t fingerprint() const;

  engine::World& world_;
  bool racing_ = false;
  bool in_frame_ = false;  // between this session's input hook and the end of the frame
  bool decided_ = false;
  bool result_pending_ = false;
  std::uint16_t pending_ = 0;  // clicks since the last frame began
  double race_time_ = 0;
  double next_pose_ = 0;
  std::uint64_t frames_ = 0;  // frames recorded (or played) so far
  Recording current_;
  std::vector<LevelInfo> levels_;
  int level_ = -1;  // index into levels_
  engine::Ref<ui::Button> nitro_, pause_, resume_;
  std::unique_ptr<FirstReads> reads_;
  prefs::Store* outer_ = nullptr;  // the store FirstReads stands in front of
  std::filesystem::path saved_to_;

  std::unique_ptr<Recording> played_;
  std::size_t run_ = 0;       // playing: the run of the next frame
  std::uint32_t in_run_ = 0;  // frames of that run already played
};

// The world's session, made on first use.
RaceSession& session(engine::World& world);

}  // namespace replay
