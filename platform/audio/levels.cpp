/*
 * Reads recorded sound into float samples and measures how loud it is and how much of it is
 * clipped. read_recording brings both supported formats to one scale, on which a 16-bit full swing
 * is 1, so measure_levels needs no knowledge of the source.
 */
#include "platform/audio/levels.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace audio {

double Levels::peak_dbfs() const {
  // A peak of 1 gives 0 dB and 0.5 about -6; silence gives minus infinity, as zero has no
  // logarithm.
  return peak > 0 ? 20 * std::log10(static_cast<double>(peak)) : -INFINITY;
}

Levels measure_levels(const std::vector<float>& samples) {
  Levels l;
  l.samples = samples.size();
  std::size_t clipped = 0;
  // A 16-bit sample is clipped at either end of its range; a float one at the same place.
  constexpr float kFull = 32767.0f / 32768.0f;
  for (float s : samples) {
    float a = std::fabs(s);
    if (!(a <= l.peak)) l.peak = a;
    // Both 32767 and -32768 reach the limit after scaling. The negated test counts NaN as clipped
    // too.
    if (!(a < kFull)) ++clipped;
  }
  if (!samples.empty()) l.clipped_share = static_cast<double>(clipped) / static_cast<double>(samples.size());
  return l;
}

// An unreadable file or an unsupported format gives an empty result. The bytes are taken as bare
// samples from the first one on; no header is looked for.
std::vector<float> read_recording(const std::string& path, int format) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out;
  if (format == AUDIO_S16SYS) {
    // Whole samples only: 5 bytes make 2 samples and the odd byte is dropped.
    out.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
      std::int16_t v;
      std::memcpy(&v, bytes.data() + 2 * i, 2);
      // Maps -32768 to exactly -1 and 32767 to just under 1.
      out[i] = static_cast<float>(v) / 32768.0f;
    }
  } else if (format == AUDIO_F32SYS) {
    out.resize(bytes.size() / 4);
    // Copied unscaled, so float samples beyond 1 keep their size and can give a peak above 0 dB.
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
  }
  return out;
}

}  // namespace audio
