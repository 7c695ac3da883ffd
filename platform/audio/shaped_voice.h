#pragma once
// The voices the window shapes while they play from their source's parameters, rather than
// playing a clip as it was made: tyres, the ground under them, knocks and the nitro's burn. The main thread
// passes the parameters each frame; the audio thread reads them as it fills the channel.
#include <atomic>

#include "platform/audio/impact_voice.h"
#include "platform/audio/nitro_voice.h"
#include "platform/audio/synth.h"
#include "platform/audio/tyre_voice.h"

namespace audio {

class SoundSource;

// Whether the window shapes a voice from its source's parameters.
bool is_shaped(Voice v);

struct ShapedVoice {
  ShapedVoice(Voice kind, int sample_rate, int format, int channels);
  // On the main thread, once a frame: the source's slip, skid, rolling speed, surface, knock,
  // bump, scrape and burn. A knock or bump is passed on once and then waits for the audio thread.
  void follow(const SoundSource& source);
  // On the audio thread: the next mono sample.
  float next();

  Voice kind;
  int format, channels;
  std::atomic<float> slip{0}, skid{0}, rolling{0}, scrape{0}, burn{0};
  std::atomic<float> knock{0}, bump{0};  // the hardest blows not yet struck
  std::atomic<int> surface{0};
  TyreVoice tyre;
  SurfaceVoice ground;
  ImpactVoice impact;
  NitroVoice nitro;
};

// A mixer channel effect that writes the voice's samples over the channel's, in the device's
// format (16-bit or float); `udata` is the ShapedVoice.
void shaped_effect(int channel, void* stream, int len, void* udata);

}  // namespace audio
