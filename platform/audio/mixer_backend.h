#pragma once
// The window's sound: SDL2_mixer plays the synthesized clips. Each source's own clip (Play)
// has one voice that a new Play restarts; one-shots overlap. Engine voices follow their source's
// revolutions and load. Headless programs keep the recording backend.
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/engine_voices.h"
#include "platform/audio/master_bus.h"
#include "platform/audio/shaped_voice.h"
#include "platform/audio/sound.h"
#include "platform/audio/spatial.h"
#include "platform/audio/synth.h"
#include "platform/audio/themes.h"
#include "platform/engine/ref.h"

struct Mix_Chunk;

namespace audio {

class MixerBackend : public Backend {
 public:
  static constexpr int kChannels = 32;

  // Null, with each driver's reason, when no audio driver opens a device (the reasons, and
  // what the drivers printed, are in the log as debug lines).
  static std::unique_ptr<MixerBackend> open(std::string* error);
  ~MixerBackend() override;

  void play(const SoundSource& source, const std::string& clip) override;
  void stop(const SoundSource& source) override;
  // Where the sound is heard from, until the next call: the window gives it the camera that
  // fills the screen each frame. Spatial sources follow it from the next update on.
  void set_listener(const Listener& listener) { listener_ = listener; }
  // Once a frame: volume, mute, an engine's revolutions and load and the tyres' and knocks'
  // parameters follow their sources, and the sounds of
  // sources that were destroyed or disabled stop.
  void update();
  // Channels sounding, leaving out those fading out after their source stopped.
  int voices_playing() const;

  // A channel's gain on the audio thread, moving to its target a little each sample, so a
  // sound that starts or stops (a pause hides the cars' sounds) rises or falls in a few
  // milliseconds instead of jumping.
  struct Ramp {
    std::atomic<float> target{1};
    std::atomic<bool> silent{false};  // faded all the way out
    float gain = 1;
    float step = 1;  // per sample
    // Each ear's gain for where the source is, gliding to its target so a moving source pans
    // smoothly.
    std::array<std::atomic<float>, 2> ear_target{1.0f, 1.0f};
    std::array<float, 2> ear{1, 1};
    float ear_glide = 1;  // share of the way per sample
    float share = 1;      // the voice's share of the mix (mix_share)
    int format = 0;
    int channels = 2;
  };
  static constexpr float kFadeSeconds = 0.02f;

  // Audio-thread state of an engine voice: the firing frequency and load the main thread asks for and the
  // oscillator that glides to it.
  struct EngineVoice {
    std::atomic<float> target{0};  // firing frequency, Hz
    std::atomic<float> load{0};
    EngineOscillator oscillator{44100};
    int format = 0;
    int channels = 2;
  };

 private:
  MixerBackend() = default;
  Mix_Chunk* chunk(Voice v);
  // A music theme's loop, made the first time it is wanted.
  Mix_Chunk* chunk(Theme t);
  int free_channel() const;
  void fade_out(int ch);
  // A spatial source's gain in each ear and its engine's Doppler shift, from the listener.
  void place(int ch, const SoundSource& source, bool at_once);

  struct Playing {
    engine::Ref<const SoundSource> source;
    bool main = false;  // the source's own clip, rather than a one-shot
    bool engine = false;
    bool shaped = false;  // a tyre, ground or impact voice
    int theme = -1;       // the music theme it plays, -1 for none
  };
  std::array<Playing, kChannels> channels_{};
  std::array<std::unique_ptr<EngineVoice>, kChannels> engines_{};
  std::array<std::unique_ptr<ShapedVoice>, kChannels> shaped_{};
  std::array<std::unique_ptr<Ramp>, kChannels> ramps_{};
  std::array<bool, kChannels> fading_{};
  // How a spatial channel's source moved against the listener at the last update.
  struct Motion {
    float distance = -1;
    double time = 0;
    float closing = 0;  // m/s, smoothed
  };
  std::array<Motion, kChannels> motion_{};
  Listener listener_;
  std::map<Voice, Mix_Chunk*> chunks_;
  std::map<Theme, Mix_Chunk*> themes_;
  std::unique_ptr<MasterBus> bus_;
  int rate_ = 44100, format_ = 0, device_channels_ = 2;
};

// The volume a source plays at, from 0 to 128.
int mixer_volume(const SoundSource& source);

}  // namespace audio
