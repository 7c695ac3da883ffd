#pragma once
// How loud each kind of voice sits in the mix, before its source's volume and the master bus's
// headroom. The race's bed (engines, tyres, the ground, the nitro's burn) sits low enough that a
// knock, a cue or the music stands well above it, rather than all of them meeting the limiter
// together and coming out at one level.
#include "platform/audio/synth.h"

namespace audio {

constexpr float mix_share(Voice v) {
  switch (v) {
    case Voice::engine:
      return 0.4f;  // -8 dB: four engines round the camera leave room for a wall hit
    case Voice::skid:
    case Voice::ground:
    case Voice::nitro:
      return 0.6f;  // -4.4 dB: heard over the engines, under a knock
    case Voice::impact:
      return 1.4f;  // +3 dB: a hard knock meets the limiter, a light one still reads over the bed
    default:
      return 1.0f;
  }
}

}  // namespace audio
