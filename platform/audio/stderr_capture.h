#pragma once
// Sound drivers and the libraries under them print their own complaints straight to the
// process's standard error (ALSA's configuration errors where there is no sound card, sndio's
// "couldn't open play stream"), which a player would see as a screenful of noise on every
// start. Running the driver calls through this keeps what they print, so it can go to the log.
#include <functional>
#include <string>

namespace audio {

// Runs `work` with standard error sent aside and returns what was written to it meanwhile;
// standard error is back as it was afterwards, also when `work` throws. Where standard error
// cannot be sent aside, `work` runs as it is and nothing is returned. Only for code that runs
// while no other thread writes to standard error: the program's start.
std::string capture_stderr(const std::function<void()>& work);

}  // namespace audio
