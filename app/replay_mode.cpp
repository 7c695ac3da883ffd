/*
 * Loads a recorded race, plays it through a world's race session and compares the outcome with the
 * recording. load_replay refuses a file this build cannot drive, replay_store rebuilds the
 * preferences the race read, and start_replay hands over the recording and changes the scene. The
 * headless run steps the session until it has no next frame, and report_replay then prints the
 * result and judges it. The replay's store has to be installed by the caller before the scene
 * starts.
 */
#include "app/replay_mode.h"

#include <bit>
#include <cstdio>
#include <iostream>

#include "game/replay/build_version.h"
#include "game/replay/durable_file.h"
#include "platform/ui/interface.h"
#include "scenes/build_list.h"
#include "scenes/race_replay.h"

namespace app {

namespace {

// For display: 83.456 prints as 83.46 s, while the comparison uses the full value.
std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

const char* outcome_name(replay::Outcome o) {
  switch (o) {
    case replay::Outcome::complete:
      return "complete";
    case replay::Outcome::fail:
      return "failed";
    case replay::Outcome::unfinished:
      break;
  }
  return "none (the race was left before its end)";
}

bool same_runs(const replay::Recording& a, const replay::Recording& b) {
  // Equal run counts make the index below valid in both lists.
  if (a.runs.size() != b.runs.size()) return false;
  for (std::size_t i = 0; i < a.runs.size(); ++i)
    if (a.runs[i].frames != b.runs[i].frames || !replay::same(a.runs[i].step, b.runs[i].step)) return false;
  return true;
}

}  // namespace

std::optional<replay::Recording> load_replay(const std::string& path, std::ostream& err) {
  auto refuse = [&](const std::string& why) -> std::optional<replay::Recording> {
    err << "cityracer: cannot replay " << path << ": " << why << "\n";
    return std::nullopt;
  };
  std::string error;
  auto bytes = replay::read_file(path, replay::kMaxFileBytes, &error);
  if (!bytes) return refuse(error);
  // Another build may simulate differently: its replays are refused before anything else of
  // them is read.
  if (auto version = replay::peek_version(*bytes); version && *version != replay::build_version())
    return refuse("it was recorded by cityracer " + *version + "; this is cityracer " +
                  replay::build_version() + ", which cannot be sure to drive it the same way");
  // A file whose version could not be read falls through to here, where decoding gives the reason.
  auto recording = replay::decode(*bytes, &error);
  if (!recording) return refuse(error);
  engine::SceneList list;
  scenes::add_build_list(list);
  // Levels count from 0 in the recording and from 1 in messages: level 1 is shown as level 2.
  auto course = scenes::find_course(recording->scene, recording->level);
  if (!list.by_name(recording->scene) || !course)
    return refuse("this build has no level " + std::to_string(recording->level + 1) +
                  " in a race scene named \"" + recording->scene + "\"");
  // The name and level can match while the course differs, and the recorded steps would then drive
  // another track.
  if (scenes::course_hash(*course) != recording->course_hash)
    return refuse("its course of " + recording->scene + " level " + std::to_string(recording->level + 1) +
                  " is not this build's");
  return recording;
}

std::unique_ptr<prefs::Store> replay_store(const replay::Recording& recording) {
  auto store = prefs::Store::in_memory();
  for (const auto& v : recording.stored) {
    // A key recorded without a value stays out of the store, so a read finds it absent.
    if (!v.value) continue;
    if (const int* i = std::get_if<int>(&*v.value))
      store->set_int(v.key, *i);
    else if (const float* f = std::get_if<float>(&*v.value))
      store->set_float(v.key, *f);
    else
      store->set_string(v.key, std::get<std::string>(*v.value));
  }
  return store;
}

void start_replay(engine::World& world, replay::Recording recording) {
  // Copied first, because the recording is moved away on the next line and the name is still
  // needed after it.
  const std::string scene = recording.scene;
  // The session gets the recording before the scene change, so it is already set to play when the
  // scene is built.
  replay::session(world).play(std::move(recording));
  if (const engine::SceneEntry* e = world.scenes().by_name(scene)) world.change_scene_now(e->index);
}

bool report_replay(replay::RaceSession& session, std::ostream& out, std::ostream& err) {
  const replay::Recording* played = session.played();
  if (!played) return false;
  const replay::Recording& now = session.current();
  out << "replay: " << played->scene << " level " << played->level + 1 << ", recorded by cityracer "
      << played->version << ", " << played->frames() << " frames\n";
  out << "result: " << outcome_name(now.outcome) << " after " << seconds(now.race_time) << "\n";
  if (!now.laps.empty()) {
    out << "lap line crossed at:";
    for (double t : now.laps) out << " " << seconds(t);
    out << "\n";
  }
  out << "standings:\n";
  if (now.standings.empty()) out << "  (none yet)\n";
  for (const auto& s : now.standings) out << "  " << s.place << " " << s.name << "\n";

  std::string differs;
  auto note = [&](bool same, const char* what) {
    if (!same) differs += std::string(differs.empty() ? "" : ", ") + what;
  };
  // Each check runs even after an earlier one failed, so the message names everything that
  // differs, as in "the frames, the laps differ".
  note(now.frames() == played->frames() && same_runs(now, *played), "the frames");
  note(now.outcome == played->outcome, "the result");
  // Compared bit for bit, so a difference in the last binary digit counts although both times
  // print alike.
  note(std::bit_cast<std::uint64_t>(now.race_time) == std::bit_cast<std::uint64_t>(played->race_time),
       "the race time");
  note(now.standings == played->standings, "the standings");
  note(now.laps == played->laps, "the laps");
  note(now.fingerprint == played->fingerprint, "where the cars ended up");
  note(now.level == played->level, "the level");
  if (!differs.empty()) {
    err << "cityracer: the replay did not drive as recorded: " << differs << " differ\n";
    return false;
  }
  out << "drove as recorded: every frame, the result, the standings and every car's place and motion\n";
  return true;
}

int run_replay_headless(replay::Recording recording, const std::filesystem::path& data_dir) {
  engine::World world;
  world.device().persistent_data_path = data_dir.string();
  scenes::add_build_list(world.scenes());
  ui::attach_interface(world);
  auto& session = replay::session(world);
  start_replay(world, std::move(recording));
  while (session.next_frame_time()) session.step();
  // Reported before app_quit, while the world that the session came from is still running.
  const bool same = report_replay(session, std::cout, std::cerr);
  world.app_quit();
  return same ? 0 : 1;
}

}  // namespace app
