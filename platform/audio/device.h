#pragma once
// Opening the sound device. SDL settles on the first audio driver that loads, even when that
// driver then finds no device (ALSA on a machine without a sound card and no sound server), so
// each of SDL's drivers is tried in SDL's order until one opens a device. What the drivers
// print on the way (ALSA's configuration errors, sndio's complaints) and why each failed go to
// the log as debug lines, not to the player's terminal.
#include <cstdint>
#include <string>

namespace audio {

// Opens SDL's audio and SDL_mixer's device as Mix_OpenAudio does. The file and silent drivers
// are never picked, since neither plays to the player; a driver named in SDL_AUDIODRIVER is
// the only one tried. False, with each driver's reason, when none opened a device.
bool open_device(int rate, std::uint16_t format, int channels, int chunk_frames, std::string* error);

}  // namespace audio
