#pragma once
// Helpers for values the game keeps in the preference store. Keys stay literal at each call
// site; these only make the arithmetic and the array positions safe.
#include <cstddef>
#include <string_view>

namespace game {

// a + b, held at the int range instead of overflowing: coin balances and counters never wrap.
int sat_add(int a, int b);

// A value read from the store that is used as an array position, brought into 0..count-1.
// An out-of-range value is logged with its key; with count 0 the result is -1 (no entry).
int stored_index(std::string_view key, int value, std::size_t count);

}  // namespace game
