/*
 * Finds an SDL audio driver that can really open a device. open_device builds the list of
 * candidates and hands each to open_through, which starts SDL audio, opens the mixer, and undoes
 * the first if the second fails. Printed driver output is captured and logged, and the reasons for
 * failure are gathered for the caller.
 */
#include "platform/audio/device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string_view>
#include <vector>

#include "platform/audio/stderr_capture.h"
#include "platform/engine/log.h"

namespace audio {

namespace {

std::string source_of(const std::string& driver) {
  return "sound " + (driver.empty() ? std::string("driver") : driver);
}

// Through the driver `name` (SDL's own choice when empty); a failure leaves audio closed.
bool open_through(const std::string& name, int rate, std::uint16_t format, int channels, int chunk_frames,
                  std::string* reason) {
  // SDL reads this hint when its audio subsystem starts, so it must be set before the init below.
  if (!name.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
  bool opened = false;
  std::string said = capture_stderr([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      *reason = SDL_GetError();
      // Leaves only the lambda, so what the driver printed is still logged after a failure.
      return;
    }
    if (Mix_OpenAudio(rate, format, channels, chunk_frames) != 0) {
      *reason = Mix_GetError();
      // Without this, SDL's audio would stay up on the failed driver, and the next init would only
      // add to its use count instead of switching drivers.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    opened = true;
  });
  const std::string source = source_of(name);
  // Logs one entry per line, skips blank ones and keeps a last line without a newline: "a\n\nb"
  // gives a and b.
  for (std::size_t at = 0; at < said.size();) {
    std::size_t end = said.find('\n', at);
    if (end == std::string::npos) end = said.size();
    if (end > at) engine::log_debug(std::string_view(said).substr(at, end - at), source);
    at = end + 1;
  }
  return opened;
}

}  // namespace

bool open_device(int rate, std::uint16_t format, int channels, int chunk_frames, std::string* error) {
  std::vector<std::string> drivers;
  if (const char* named = SDL_getenv("SDL_AUDIODRIVER"); named && *named) {
    // The single empty name makes open_through leave the hint alone, so SDL follows the
    // environment variable itself. An empty variable counts as unset.
    drivers.emplace_back();
  } else {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
      std::string name = SDL_GetAudioDriver(i);
      if (name != "disk" && name != "dummy") drivers.push_back(name);
    }
  }
  error->clear();
  for (const std::string& name : drivers) {
    std::string reason;
    if (open_through(name, rate, format, channels, chunk_frames, &reason)) {
      engine::log_debug(std::string("playing through ") + SDL_GetCurrentAudioDriver(), "sound");
      return true;
    }
    engine::log_debug(reason, source_of(name));
    // Reasons are joined in the order tried, such as "alsa: reason; sndio: reason".
    if (!error->empty()) *error += "; ";
    *error += (name.empty() ? std::string() : name + ": ") + reason;
  }
  if (drivers.empty()) *error = "SDL has no audio driver";
  // Otherwise the last driver tried would stay named in the hint and bind later attempts to open
  // audio.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  return false;
}

}  // namespace audio
