#pragma once
// Frame time. Game time is frame time scaled by the global time scale; unscaled time is the
// real frame time. Both are kept in double precision so long sessions do not drift.
#include <cstdint>

namespace engine {

struct Time {
  double delta = 0;  // scaled frame time of the current frame
  double unscaled_delta = 0;
  double time = 0;           // game seconds since the world began
  double unscaled_time = 0;  // real seconds since the world began
  double scale = 1;
  std::uint64_t frame = 0;  // frames run so far; the current frame's number while one runs

  // A delay of s seconds is due once elapsed time reaches s, allowing for rounding in the
  // sum of many frame times.
  static constexpr double kEpsilon = 1e-9;
  static bool elapsed(double since, double now, double s) { return now - since >= s - kEpsilon; }
};

}  // namespace engine
