#pragma once
// The sandbox networks' chance: SplitMix64, so a seed gives the same fills and failures on
// every build and standard library.
#include <cstdint>

namespace ads {

class Dice {
 public:
  explicit Dice(std::uint64_t seed = 1) : state_(seed) {}
  void reseed(std::uint64_t seed) { state_ = seed; }
  // Uniform in [0, 1).
  double roll() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_;
};

}  // namespace ads
