#pragma once
// The nitro: a rising whoosh as the gas lights, then a fluttering roar held for as long as the
// boost burns, dying away in a quarter of a second once it ends. Lit again, it whooshes again.
#include "platform/audio/noise.h"

namespace audio {

class NitroVoice {
 public:
  explicit NitroVoice(int sample_rate);
  // The next sample; `burn` is 1 while the boost lasts and 0 once it ends.
  float next(float burn);

 private:
  float rate_;
  bool lit_ = false;
  float level_ = 0;      // the roar's envelope
  float whoosh_ = 1e9f;  // seconds since the gas last lit
  float flutter_ = 0;
  float attack_, release_;  // per sample, towards the target level
  int retune_ = 0;
  Noise noise_;
  BandPass sweep_, roar_;
};

}  // namespace audio
