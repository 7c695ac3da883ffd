#pragma once
// How loud a recording is: its peak and how many of its samples sit at full scale, read from
// the raw samples SDL's disk audio driver writes.
#include <cstddef>
#include <string>
#include <vector>

namespace audio {

struct Levels {
  std::size_t samples = 0;
  float peak = 0;            // largest magnitude, 1 is full scale
  double clipped_share = 0;  // of the samples, those at full scale
  double peak_dbfs() const;
};

Levels measure_levels(const std::vector<float>& samples);

// Interleaved samples of a raw recording in SDL's format code `format` (16-bit signed or
// 32-bit float, native order), scaled so full scale is 1; empty when the file does not open.
std::vector<float> read_recording(const std::string& path, int format);

}  // namespace audio
