#pragma once
// The tyres of one car: a squeal that follows how fast they slip sideways, a scrubbing skid when
// they lock or spin lengthways, and the crunch of gravel or snow under them off the road.
#include "platform/audio/noise.h"

namespace audio {

// What the wheels roll on, as a car's sounds give it.
enum class Surface { paved = 0, gravel = 1, snow = 2 };

class TyreVoice {
 public:
  explicit TyreVoice(int sample_rate) : rate_(static_cast<float>(sample_rate)) {}
  // The next sample. `slip` and `skid` are m/s the tyres slide sideways and lengthways beyond
  // their grip; silent at 0, louder and (the squeal) higher the more they slide.
  float next(float slip, float skid);
  // The squeal's note now, Hz.
  float squeal_hz() const { return squeal_hz_; }

 private:
  float rate_;
  float slip_ = 0, skid_ = 0, squeal_hz_ = 800;
  double vibrato_ = 0;  // the squeal's slow wobble, in turns
  float flutter_ = 0, judder_ = 1;
  Phasor squeal_;
  int retune_ = 0;
  Noise noise_;
  BandPass hiss_, scrub_, wander_;
};

// Gravel crackling or snow crunching under rolling wheels; silent on a paved road.
class SurfaceVoice {
 public:
  explicit SurfaceVoice(int sample_rate) : rate_(static_cast<float>(sample_rate)) {}
  // `speed` m/s the car rolls at.
  float next(float speed, Surface surface);

 private:
  float rate_;
  float speed_ = 0, level_ = 0;
  float stone_ = 0;  // the ring of the last stone struck, decaying
  int retune_ = 0;
  Surface tuned_ = Surface::paved;
  Noise noise_;
  BandPass rumble_, crackle_, crunch_;
};

}  // namespace audio
