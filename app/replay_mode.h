#pragma once
// `cityracer --replay FILE`: a recorded race played back frame by frame, in the window or
// headless. A replay runs on a store of its own holding what the race read, so it never
// touches the player's saved progress, and it records nothing.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "game/replay/race_session.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

namespace app {

// The recording in `path` when this build can play it; otherwise nothing, with the reason
// written to `err`: unreadable, not a replay, damaged or cut short, recorded by another
// version (both are named), or of a level this build does not have.
std::optional<replay::Recording> load_replay(const std::string& path, std::ostream& err);

// The saved state the recorded race read, and nothing else.
std::unique_ptr<prefs::Store> replay_store(const replay::Recording& recording);

// Hands the recording to the world's race session and builds its scene; then step the
// session's frames.
void start_replay(engine::World& world, replay::Recording recording);

// The result, the standings and whether the playback drove as the recording did: the same
// frames, result, standings and laps, and every car where it was and moving as it was.
// True when it did.
bool report_replay(replay::RaceSession& session, std::ostream& out, std::ostream& err);

// Plays every frame headless and reports; 0 when it drove as recorded, 1 when it did not.
int run_replay_headless(replay::Recording recording, const std::filesystem::path& data_dir);

}  // namespace app
