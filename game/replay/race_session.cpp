/*
 * Records a race as one step per frame, and drives a fresh world from such steps. begin clears the
 * state and, when recording, puts a noting store in front of the current one; then the world's
 * hook takes each frame's input in capture, and frame_done closes the frame with standings and
 * fingerprint. finish fills in the level and, when recording, the noted values, and has the files
 * written. For playback, play must come before begin; step then applies one recorded frame and
 * steps the world, while the same hook fills current_ again.
 */
#include "game/replay/race_session.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "game/classic_menu/Mod_selection.h"
#include "game/race/WayPointCalculator.h"
#include "game/replay/best_runs.h"
#include "game/replay/build_version.h"
#include "game/replay/durable_file.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/simulation.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle.h"

namespace replay {

namespace {

bool held(const engine::Ref<vehicle::TouchControl>& c) {
  return c && c->pressed;
}

void press(const engine::Ref<vehicle::TouchControl>& c, bool on) {
  if (auto* t = c.get()) t->pressed = on;
}

bool driven_by_computer(const vehicle::CarController& car) {
  for (auto* d : car.object().get_components<vehicle::ComputerDriver>())
    if (d->is_active_and_enabled()) return true;
  return false;
}

// The time scale that turns the frame's real time into its game time exactly as the world
// multiplied it.
double scale_of(const engine::Time& t) {
  if (!(t.unscaled_delta > 0)) return t.scale;
  // The quotient is rounded, so multiplying it back can miss the game time in its last bit. The
  // doubles just below and above are tried too, and the plain quotient is the fallback when none
  // of the three fits.
  const double s = t.delta / t.unscaled_delta;
  for (double c : {s, std::nextafter(s, 0.0), std::nextafter(s, 1e300)})
    if (t.unscaled_delta * c == t.delta) return c;
  return s;
}

// Takes bytes one at a time, xor and then multiply, so their order matters. Floats go in by their
// bits, so 0.0 and -0.0 count as different.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(p)[i];
      h *= 1099511628211ull;
    }
  }
  void number(float v) {
    auto bits = std::bit_cast<std::uint32_t>(v);
    bytes(&bits, sizeof bits);
  }
  void vec(engine::Vec3 v) {
    number(v.x);
    number(v.y);
    number(v.z);
  }
};

std::vector<Standing> standings() {
  std::vector<Standing> out;
  auto* ranker = WayPointCalculator::instance.get();
  // Until the ranking table is built there are no places to report, and the list stays empty.
  if (!ranker || !ranker->table_built) return out;
  for (const auto& record : ranker->PositionData) out.push_back({record.Name, record.Position});
  // The stable sort leaves cars that share a place in the table's order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Standing& a, const Standing& b) { return a.place < b.place; });
  return out;
}

// Letters, digits and underscores only, so neither a slash nor a dot gets from a scene name into a
// file name. The characters go in as unsigned char because isalnum is undefined for negative
// values.
bool plain_word(const std::string& s) {
  return !s.empty() && s.size() <= 64 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The fields are padded with zeros so that names sort by time: 9:05:03 ends the stamp as 090503.
std::string stamp(const engine::DateTime& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  return text;
}

// Keeps the newest `kept` recordings of the folder, by the time each was written.
void prune(const std::filesystem::path& folder, int kept) {
  std::error_code ec;
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".crreplay")
      files.emplace_back(e.last_write_time(ec), e.path());
  // Pairs compare by time first, so the oldest files lead. With 23 files and 20 to keep, i + 20 <
  // 23 removes indices 0 to 2. Adding on the left, instead of subtracting on the right, keeps the
  // unsigned numbers from wrapping when there are fewer than 20.
  std::sort(files.begin(), files.end());
  for (std::size_t i = 0; i + static_cast<std::size_t>(kept) < files.size(); ++i)
    std::filesystem::remove(files[i].second, ec);
}

}  // namespace

RaceSession::RaceSession(engine::World& world) : world_(world) {
  world.add_hook(engine::Hook::recording, [this](engine::World&) { capture(); });
}

RaceSession::~RaceSession() {
  // The outer store goes back only if this session's own is still the current one; a store
  // installed since then stays.
  if (reads_ && &prefs::current() == reads_.get()) prefs::install(outer_);
}

RaceSession& session(engine::World& world) {
  return world.service<RaceSession>();
}

// The first level whose root is active is found once and then kept for the race. Before that,
// every call looks again.
const LevelInfo* RaceSession::level() {
  // The scene shows its level at start-up; until then there is none.
  if (level_ < 0 && racing_)
    for (std::size_t i = 0; i < levels_.size(); ++i)
      if (levels_[i].root && levels_[i].root->active_in_hierarchy()) level_ = static_cast<int>(i);
  return level_ >= 0 ? &levels_[static_cast<std::size_t>(level_)] : nullptr;
}

void RaceSession::begin(const std::string& scene) {
  // A race still running is closed and written before its state is cleared below.
  if (racing_) end();
  racing_ = true;
  decided_ = result_pending_ = false;
  pending_ = 0;
  race_time_ = 0;
  next_pose_ = 0;
  frames_ = 0;
  level_ = -1;
  levels_.clear();
  saved_to_.clear();
  current_ = Recording{};
  current_.version = build_version();
  current_.scene = scene;
  auto& sim = physics::attach(world_);
  if (played_) {
    // The race starts where the recorded one started.
    Mod_selection::mod = played_->chapter;
    vehicle::set_steering_mode(played_->tilt_steering ? vehicle::SteeringMode::tilt
                                                      : vehicle::SteeringMode::buttons);
    sim.set_carry(played_->physics_carry);
  } else {
    outer_ = &prefs::current();
    // Installed before the scene is built, so that what the building reads is noted as well.
    reads_ = std::make_unique<FirstReads>(*outer_);
    prefs::install(reads_.get());
  }
  // Taken after the branch above, so a playback notes the settings it has just restored.
  current_.chapter = Mod_selection::mod;
  current_.tilt_steering = vehicle::steering_mode() == vehicle::SteeringMode::tilt;
  current_.physics_carry = sim.carry();
}

void RaceSession::describe(std::vector<LevelInfo> levels, ui::Button* nitro, ui::Button* pause,
                           ui::Button* resume) {
  levels_ = std::move(levels);
  nitro_ = nitro;
  pause_ = pause;
  resume_ = resume;
}

void RaceSession::end() {
  if (!racing_) return;
  // This must come before racing_ goes false and the noting store is dropped: finish may still
  // have to look up the level, which needs racing_, and it copies the noted reads.
  if (!decided_) finish();
  racing_ = false;
  if (reads_) {
    if (&prefs::current() == reads_.get()) prefs::install(outer_);
    reads_.reset();
  }
}

void RaceSession::clicked(Input what) {
  // Clicks made by the game's own code during a frame come again by themselves in a replay.
  if (racing_ && !decided_ && !in_frame_) pending_ |= what;
}

void RaceSession::lap_line() {
  if (racing_ && !decided_) current_.laps.push_back(race_time_);
}

// The first outcome counts. The race itself closes in frame_done, so the deciding frame still gets
// its standings, pose and fingerprint.
void RaceSession::result(Outcome outcome) {
  if (!racing_ || decided_ || result_pending_) return;
  current_.outcome = outcome;
  result_pending_ = true;
}

void RaceSession::capture() {
  if (!racing_ || decided_) return;
  const engine::Time& t = world_.time();
  Step s;
  s.dt = t.unscaled_delta;
  s.scale = scale_of(t);
  // Clicks gathered since the last frame go into this one and are cleared, so each click is
  // recorded once.
  s.input = pending_;
  pending_ = 0;
  if (auto* car = vehicle::active_player_vehicle(world_)) {
    const bool left = held(car->left), right = held(car->right);
    if (held(car->gas)) s.input |= kGas;
    if (held(car->brake)) s.input |= kBrake;
    if (left) s.input |= kLeft;
    if (right) s.input |= kRight;
    if (held(car->boost)) s.input |= kBoost;
    if (driven_by_computer(*car)) s.input |= kAutopilot;
    // The tilt steers only with tilt steering and no steering control held.
    if (!left && !right && vehicle::steering_mode() == vehicle::SteeringMode::tilt) s.tilt = vehicle::tilt();
  }
  if (world_.input().key_pressed("1")) s.input |= kCamera1;
  if (world_.input().key_pressed("2")) s.input |= kCamera2;
  current_.append(s);
  // This is game time: a frame of 1/60 second at scale 0.5 adds 1/120, and a paused frame at scale
  // 0 adds a step but no time.
  race_time_ += t.delta;
  ++frames_;
  in_frame_ = true;
}

void RaceSession::frame_done() {
  in_frame_ = false;
  if (!racing_ || decided_ || frames_ == 0) return;
  level();
  auto* car = vehicle::active_player_vehicle(world_);
  // One pose is kept for each mark of race time reached. If 0.10 was due and the time is 0.12, one
  // pose is stored and the next is due at 0.15; a long frame that passes several marks still
  // stores only one.
  if (!played_ && car && race_time_ >= next_pose_) {
    Pose p;
    p.time = static_cast<float>(race_time_);
    const engine::Vec3 at = car->object().position();
    const engine::Quat q = car->object().rotation();
    p.position[0] = at.x;
    p.position[1] = at.y;
    p.position[2] = at.z;
    p.rotation[0] = q.w;
    p.rotation[1] = q.x;
    p.rotation[2] = q.y;
    p.rotation[3] = q.z;
    current_.path.push_back(p);
    while (next_pose_ <= race_time_) next_pose_ += kPathSpacing;
  }
  // What the race stands at now; a race left without a result ends with its last frame.
  current_.standings = standings();
  // The fingerprint hashes the standings in current_, so they have to be set first.
  current_.fingerprint = fingerprint();
  current_.race_time = race_time_;
  // step has already counted the frame now ending, so after the last recorded one nothing is left
  // here and the playback closes in that same frame.
  const bool played_out = played_ && !next_frame_time();
  if (result_pending_ || played_out || current_.frames() >= kMaxFrames) finish();
}

// Takes in each car's name, place and turn, and its velocities when it has a rigid body, in the
// order the world lists the cars, then the standings. A position that is off by its last bit gives
// another value.
std::uint64_t RaceSession::fingerprint() const {
  Hash h;
  for (auto* car : world_.find_components<vehicle::CarController>()) {
    const engine::SceneObject& o = car->object();
    h.bytes(o.name().data(), o.name().size());
    h.vec(o.position());
    const engine::Quat q = o.rotation();
    for (float v : {q.w, q.x, q.y, q.z}) h.number(v);
    if (auto* rb = o.get_component<physics::RigidBody>()) {
      h.vec(rb->velocity());
      h.vec(rb->angular_velocity());
    }
  }
  for (const auto& s : current_.standings) {
    h.bytes(s.name.data(), s.name.size());
    h.bytes(&s.place, sizeof s.place);
  }
  return h.h;
}

void RaceSession::finish() {
  // Set first, so that later clicks, lap lines and frames leave the recording as it is.
  decided_ = true;
  result_pending_ = false;
  if (const LevelInfo* l = level()) {
    current_.level = l->index;
    current_.course_hash = l->course_hash;
    current_.lap_level = l->laps;
  }
  if (reads_) current_.stored = reads_->reads();
  if (!played_) save();
}

void RaceSession::save() {
  const std::string& data = world_.device().persistent_data_path;
  if (data.empty() || current_.frames() == 0) return;
  const std::filesystem::path folder = std::filesystem::path(data) / "replays";
  std::string error;
  if (make_private_folder(folder, &error)) {
    // The path is for best runs only; an ordinary replay stays small.
    Recording plain = current_;
    plain.path.clear();
    const std::string bytes = encode(plain);
    std::string base = stamp(world_.clock().now_datetime()) + "-" + current_.scene + "-" +
                       std::to_string(current_.level + 1);
    std::filesystem::path file = folder / (base + ".crreplay");
    std::error_code ec;
    // Recordings of one scene and level made in the same second get -2, -3 and so on, instead of
    // replacing each other.
    for (int k = 2; std::filesystem::exists(file, ec); ++k)
      file = folder / (base + "-" + std::to_string(k) + ".crreplay");
    if (!plain_word(current_.scene)) {
      error = "the scene name " + current_.scene + " cannot name a file";
    } else if (write_durably(file, bytes, &error)) {
      saved_to_ = file;
      engine::log_debug(current_.scene + " level " + std::to_string(current_.level + 1) + " recorded to " +
                            file.string() + " (" + std::to_string(bytes.size()) + " bytes)",
                        "replay");
      // Pruning follows the write, so the new recording counts among those kept.
      prune(folder, kKept);
      error.clear();
    }
  }
  if (!error.empty()) engine::log_error("not recorded: " + error, "replay");
  // This gets the full recording, path included, and runs even when the ordinary file could not be
  // written.
  offer_best_run(data, current_);
}

void RaceSession::play(Recording recording) {
  played_ = std::make_unique<Recording>(std::move(recording));
  run_ = 0;
  in_run_ = 0;
}

std::optional<double> RaceSession::next_frame_time() const {
  if (!played_ || run_ >= played_->runs.size()) return std::nullopt;
  return played_->runs[run_].step.dt;
}

void RaceSession::step() {
  if (!next_frame_time()) return;
  const Run& run = played_->runs[run_];
  const Step s = run.step;
  // The counters move on before the world steps, because frame_done asks at the end of that frame
  // whether any are left. A run of 3 frames is used up when in_run_ reaches 3.
  if (++in_run_ >= run.frames) {
    ++run_;
    in_run_ = 0;
  }
  apply(s);
  // Set after the inputs, so that if a replayed click changes the time scale, the recorded scale
  // still holds for this frame.
  world_.set_time_scale(s.scale);
  world_.step(s.dt);
}

void RaceSession::apply(const Step& s) {
  if (auto* car = vehicle::active_player_vehicle(world_)) {
    const bool computer = driven_by_computer(*car);
    // A computer driver is added or removed only where the car differs from the recording, so an
    // autopilot that lasts many frames keeps one driver.
    if ((s.input & kAutopilot) && !computer) vehicle::add_computer_driver(car->object());
    if (!(s.input & kAutopilot) && computer)
      for (auto* d : car->object().get_components<vehicle::ComputerDriver>()) world_.destroy(*d);
    press(car->gas, s.input & kGas);
    press(car->brake, s.input & kBrake);
    press(car->left, s.input & kLeft);
    press(car->right, s.input & kRight);
    press(car->boost, s.input & kBoost);
  }
  vehicle::set_tilt(s.tilt);
  // These clicks fall between frames, when in_frame_ is false, so clicked accepts them like a
  // player's.
  if ((s.input & kNitro) && nitro_) nitro_->click();
  if ((s.input & kPause) && pause_) pause_->click();
  if ((s.input & kResume) && resume_) resume_->click();
  if (s.input & kCamera1) world_.input().queue_key_tap("1");
  if (s.input & kCamera2) world_.input().queue_key_tap("2");
}

}  // namespace replay
