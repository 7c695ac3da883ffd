#pragma once
// `expect`'s comparisons. The actual value's kind decides how: numbers as numbers (VALUE
// rounded to a 32-bit float first for float fields), bools only against true and false,
// vectors and colours component by component for ~=, and everything else as printed text.
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/literal.h"
#include "platform/engine/value.h"

namespace console {

enum class Op { eq, ne, lt, le, gt, ge, approx };

std::optional<Op> parse_op(std::string_view text);
const char* op_text(Op op);

// How close ~= wants numbers to be.
inline constexpr double kApproxTolerance = 0.001;

struct Verdict {
  bool holds = false;
  std::string reason;  // why the two could not be compared at all; empty when they could
};

Verdict compare(const engine::Value& actual, Op op, const Literal& expected);

}  // namespace console
