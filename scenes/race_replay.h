#pragma once
// Recording every race, and the best-run car of lap levels: what a race scene's builder adds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenes/race_frame.h"
#include "scenes/tracks.h"

namespace scenes {

// First in a race scene's builder, before anything that could read the saved state.
void begin_race_recording(World& w, const std::string& scene);

// Last: wires the recording to the scene's buttons, lap lines and result, and places the
// best-run car with its HUD gap. `roots` holds the level roots in level order.
void place_race_replay(World& w, RaceFrame& frame, const std::string& scene,
                       const std::vector<engine::Ref<SceneObject>>& roots);

// What identifies a course's data: changed control points, time limit or race kind change it.
std::uint64_t course_hash(const Course& course);
// The course of that scene and level, if the build has it.
std::optional<Course> find_course(const std::string& scene, int level);
bool is_lap_race(Race race);

}  // namespace scenes
