/*
 * Holds sums at the int range and list positions inside their list.
 */
#include "game/core/saved_state.h"

#include <limits>
#include <string>

#include "platform/engine/log.h"

namespace game {

int sat_add(int a, int b) {
  // Added in 64 bits because int overflow is undefined: 2147483647 + 1 is held at 2147483647.
  long long sum = static_cast<long long>(a) + static_cast<long long>(b);
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// With count 3, a 5 gives 2 and a -4 gives 0. Callers must test for -1 before indexing.
int stored_index(std::string_view key, int value, std::size_t count) {
  // Must precede count - 1, which wraps for an unsigned zero.
  if (count == 0) {
    engine::log_warning("\"" + std::string(key) + "\" = " + std::to_string(value) +
                        " has no entry to select: the list is empty");
    return -1;
  }
  int last = static_cast<int>(count - 1);
  if (value >= 0 && value <= last) return value;
  int clamped = value < 0 ? 0 : last;
  engine::log_warning("\"" + std::string(key) + "\" = " + std::to_string(value) + " is outside 0.." +
                      std::to_string(last) + "; using " + std::to_string(clamped));
  return clamped;
}

}  // namespace game
