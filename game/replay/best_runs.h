#pragma once
// The fastest winning run of each lap level, kept as a replay with the path the car drove.
#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/replay_file.h"

namespace replay {

// "<data folder>/best_runs/<scene>-<level number>.crreplay"; empty for a scene name that is not
// a plain word (it never becomes a path of its own).
std::filesystem::path best_run_file(const std::filesystem::path& data_dir, const std::string& scene,
                                    int level);

// Whether run `a` beats run `b`: a win that crossed the lap line more often, or as often and
// the last time sooner.
bool faster(const Recording& a, const Recording& b);

// The stored best run of that level when there is one this build can show for this course;
// otherwise nothing, with `why` saying what was wrong unless there simply is none.
std::optional<Recording> load_best_run(const std::filesystem::path& data_dir, const std::string& scene,
                                       int level, std::uint64_t course_hash, std::string* why);

// Keeps `run` as the level's best run when it is a win that beats the stored one (or there is
// none, or the stored one cannot be shown any more). True when it was written.
bool offer_best_run(const std::filesystem::path& data_dir, const Recording& run);

}  // namespace replay
