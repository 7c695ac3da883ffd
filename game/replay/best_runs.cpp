/*
 * Keeps one winning recording for each scene and level, and decides when a new run takes its
 * place. offer_best_run reads the current holder through load_best_run, so a file that is
 * unreadable, from another course or without a win counts as no holder. A usable holder gives way
 * only to a faster run.
 */
#include "game/replay/best_runs.h"

#include <algorithm>
#include <cctype>

#include "game/replay/build_version.h"
#include "game/replay/durable_file.h"
#include "platform/engine/log.h"

namespace replay {

namespace {

// The scene name becomes part of a file name, so separators and dots are refused.
bool plain_word(const std::string& s) {
  return !s.empty() && s.size() <= 64 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

std::filesystem::path best_run_file(const std::filesystem::path& data_dir, const std::string& scene,
                                    int level) {
  if (!plain_word(scene) || level < 0) return {};
  // Levels count from 0 in code and from 1 in the name: level 0 of scene "city" is stored as
  // city-1.crreplay.
  return data_dir / "best_runs" / (scene + "-" + std::to_string(level + 1) + ".crreplay");
}

// More laps win first, then the earlier time at the last line: 80.5 beats 81 over equal laps.
// Equal runs are not faster, so the holder stays.
bool faster(const Recording& a, const Recording& b) {
  if (a.laps.size() != b.laps.size()) return a.laps.size() > b.laps.size();
  if (a.laps.empty()) return false;
  return a.laps.back() < b.laps.back();
}

std::optional<Recording> load_best_run(const std::filesystem::path& data_dir, const std::string& scene,
                                       int level, std::uint64_t course_hash, std::string* why) {
  const std::filesystem::path file = best_run_file(data_dir, scene, level);
  std::error_code ec;
  // No file is an ordinary case, so why is left untouched and callers can tell it from a rejected
  // file.
  if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
  std::string error;
  auto bytes = read_file(file, kMaxFileBytes, &error);
  if (!bytes) {
    if (why) *why = file.string() + " cannot be read: " + error;
    return std::nullopt;
  }
  // The path was driven by whichever build recorded it; only the course has to be the same.
  auto run = decode(*bytes, &error);
  if (!run) {
    if (why) *why = file.string() + " cannot be used: " + error;
    return std::nullopt;
  }
  if (run->scene != scene || run->level != level || run->course_hash != course_hash) {
    if (why) *why = file.string() + " was driven on another course";
    return std::nullopt;
  }
  // The car that follows the run reads the last pose of the path, so an empty path must not get
  // through.
  if (run->outcome != Outcome::complete || run->path.empty()) {
    if (why) *why = file.string() + " holds no winning run to show";
    return std::nullopt;
  }
  return run;
}

bool offer_best_run(const std::filesystem::path& data_dir, const Recording& run) {
  // Asks for the same win and path as loading does, so a kept run is not rejected for lacking them
  // later.
  if (!run.lap_level || run.outcome != Outcome::complete || run.path.empty()) return false;
  const std::filesystem::path file = best_run_file(data_dir, run.scene, run.level);
  if (file.empty()) return false;
  std::string why;
  auto best = load_best_run(data_dir, run.scene, run.level, run.course_hash, &why);
  if (!why.empty()) engine::log_warning(why + "; the new run replaces it", "best run");
  if (best && !faster(run, *best)) return false;
  std::string error;
  // The folder has to exist before the file is written; if either step fails, error holds the
  // reason and the run is reported as not kept.
  if (!make_private_folder(file.parent_path(), &error) || !write_durably(file, encode(run), &error)) {
    engine::log_error("not kept: " + error, "best run");
    return false;
  }
  engine::log_debug(run.scene + " level " + std::to_string(run.level + 1) + " kept in " + file.string(),
                    "best run");
  return true;
}

}  // namespace replay
