#pragma once
// Audio sources and clips. The backend records what was played; the window adds a backend
// that makes it heard.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace audio {

struct Clip {
  std::string name;
  float length = 1;  // seconds
};

// A sound in the scene. Whoever owns the sound sets its parameters each frame (a car its
// engine's); the backend plays the source as they say and knows nothing of what owns it.
class SoundSource : public engine::Component {
  ENGINE_COMPONENT(SoundSource)
  std::string clip;  // the clip Play() plays
  float volume = 1;
  // The note against the clip's own: 2 is an octave up. The window's engine voice follows it;
  // other clips play at their own pitch.
  float pitch = 1;
  // An engine's revolutions per minute and load (0 coasting to 1 full throttle), for backends
  // that shape an engine sound from them.
  float rpm = 0;
  float load = 0;
  // Which of the car designs (0 to 5) an engine sound speaks with: each has a voice of its own.
  int design = 0;
  // Heard from where its object is (panned, fading with distance, pitched by its motion) rather
  // than as it is; full level within `reference_distance` metres of the listener.
  bool spatial = false;
  float reference_distance = 6;
  // A tyre sound's slide: m/s the tyres slip sideways (`slip`) and lengthways, locked or
  // spinning (`skid`), beyond their grip.
  float slip = 0;
  float skid = 0;
  // A ground sound's m/s the wheels roll at and what they roll on: 0 paved, 1 gravel, 2 snow.
  float rolling = 0;
  int surface = 0;
  // An impact sound's knock: how hard the owner was struck since the last frame, as the change
  // of speed the blow gave it (m/s, 0 for none), and m/s it slides along what it touches.
  float impulse = 0;
  float scrape = 0;
  // The same sound's blow from another car since the last frame (m/s, 0 for none): a duller
  // body thump than a wall's knock.
  float bump = 0;
  // A nitro sound's burn: 1 while the boost lasts, 0 once it ends (the roar then dies away).
  float burn = 0;
  // Which music a music clip plays when its owner wants another than the clip's name says (a
  // menu's music heard on through a race): a name the themes know, empty for the clip's own.
  std::string theme;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  int plays = 0;  // how many times the source started a sound (Play and PlayOneShot)
  bool isPlaying = false;

  void Play();
  void Stop();
  void PlayOneShot(const std::string& clip_name);
  void on_created() override;
  void on_disabled() override { isPlaying = false; }
};

// What was played, in order: a clip name and the volume it played at.
struct PlayRecord {
  std::string source;  // object path
  std::string clip;
  float volume;
};

// The process's sound backend; the headless one only records.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void play(const SoundSource& source, const std::string& clip) = 0;
  virtual void stop(const SoundSource& source) = 0;
};

class RecordingBackend : public Backend {
 public:
  void play(const SoundSource& source, const std::string& clip) override;
  void stop(const SoundSource&) override {}
  std::vector<PlayRecord> played;
};

Backend& backend();
void install_backend(Backend* b);  // null restores the recording backend

}  // namespace audio
