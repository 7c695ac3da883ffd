#pragma once
// Knocks and scrapes of one car against walls and other cars: a struck body thumps, with a crack
// on top for a hard hit, both as loud as the blow was hard; sliding along something grates for
// as long as it lasts.
#include "platform/audio/noise.h"

namespace audio {

class ImpactVoice {
 public:
  explicit ImpactVoice(int sample_rate);
  // A blow that changed the car's speed by `strength` m/s; a blow softer than what still rings
  // from the last one is lost in it.
  void strike(float strength);
  // A blow from another car: a duller, lower body thump, with no crack.
  void bump(float strength);
  // The next sample; `scrape` is m/s the car slides along what it touches, 0 when it touches
  // nothing.
  float next(float scrape);

 private:
  float rate_;
  float thump_ = 0, crack_ = 0;  // envelopes
  float thump_decay_, crack_decay_;
  float thump_hz_ = 0;
  Phasor thump_note_;
  float thud_ = 0, thud_decay_, thud_hz_ = 0;  // the bump's envelope and falling note
  Phasor thud_note_;
  BandPass dull_;
  float scrape_ = 0, grate_ = 0;  // the scrape's loudness, and its grating now
  int retune_ = 0;
  Noise noise_;
  BandPass body_, snap_, grind_;
};

}  // namespace audio
