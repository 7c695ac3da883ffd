/*
 * Decides whether an `expect` holds. compare() settles absent values first, then picks a rule by
 * the actual value's kind and passes numbers and vectors to helpers of their own. A Verdict
 * without a reason is a real answer; one made by cannot() says that the two sides do not compare,
 * so holds means nothing there.
 */
#include "platform/console/compare.h"

#include <cmath>

#include "platform/engine/format.h"

namespace console {

namespace {

using K = engine::Value::Kind;

// The sum of two floats that are 0.001 apart can land a hair beyond it once widened.
constexpr double kSlack = 1e-9;

// Shared by numbers, bools and printed text. Callers deal with approx before coming here, so its
// false is never an answer they rely on.
template <class T>
bool ordered(Op op, const T& a, const T& b) {
  switch (op) {
    case Op::eq:
      return a == b;
    case Op::ne:
      return a != b;
    case Op::lt:
      return a < b;
    case Op::le:
      return a <= b;
    case Op::gt:
      return a > b;
    case Op::ge:
      return a >= b;
    case Op::approx:
      return false;
  }
  return false;
}

bool close(double a, double b) {
  return std::fabs(a - b) <= kApproxTolerance + kSlack;
}

Verdict cannot(std::string why) {
  return {false, std::move(why)};
}

// A quoted number counts too, so "5" compares with a numeric value as 5 does; text that does not
// parse gives nullopt.
std::optional<double> expected_number(const Literal& e) {
  if (e.kind == Literal::Kind::number) return e.number;
  if (e.kind == Literal::Kind::text) return parse_number(e.text);
  return std::nullopt;
}

Verdict compare_numbers(const engine::Value& a, Op op, const Literal& e) {
  auto want = expected_number(e);
  if (!want) return cannot("a number compares only with numbers");
  double x = a.number(), y = *want;
  // A float field holding 0.1 widens to about 0.1000000015, which is not the double 0.1. Rounding
  // the expected number the same way makes == succeed.
  if (a.kind == K::real) y = to_float(y);
  if (op == Op::approx) return {close(x, y), {}};
  return {ordered(op, x, y), {}};
}

// Fills the first 2, 3 or 4 places of out and returns how many; the rest stay unset and must not
// be read. Any kind but colour is read as a vector.
int parts_of(const engine::Value& a, double out[4]) {
  if (a.kind == K::color) {
    out[0] = a.c.r, out[1] = a.c.g, out[2] = a.c.b, out[3] = a.c.a;
    return 4;
  }
  out[0] = a.v.x, out[1] = a.v.y, out[2] = a.v.z;
  return a.kind == K::vec2 ? 2 : 3;
}

// A vector VALUE as the actual one would print, so that (1.0, 2, 3) equals (1, 2, 3).
std::string vector_text(const Literal& e) {
  std::string out = "(";
  for (std::size_t k = 0; k < e.parts.size(); ++k) {
    if (k) out += ", ";
    out += engine::format_number(to_float(e.parts[k]));
  }
  return out + ")";
}

Verdict compare_vectors(const engine::Value& a, Op op, const Literal& e) {
  double have[4];
  int n = parts_of(a, have);
  if (op == Op::approx) {
    if (e.kind != Literal::Kind::vector || static_cast<int>(e.parts.size()) != n)
      return cannot("~= on a " + std::string(engine::kind_name(a.kind)) + " needs a value with " +
                    std::to_string(n) + " components");
    // Each component must be close on its own, so one that is off by 0.01 fails the whole.
    for (int k = 0; k < n; ++k)
      if (!close(have[k], to_float(e.parts[static_cast<std::size_t>(k)]))) return {false, {}};
    return {true, {}};
  }
  if (op != Op::eq && op != Op::ne) return cannot("vectors compare only with ==, != and ~=");
  // == and != compare printed text, so a different number of components simply makes the two
  // unequal instead of raising an error as ~= does. A VALUE that is not a vector is compared by
  // its own text.
  std::string want = e.kind == Literal::Kind::vector ? vector_text(e) : e.text;
  return {ordered(op, engine::format_value(a), want), {}};
}

}  // namespace

std::optional<Op> parse_op(std::string_view t) {
  if (t == "==") return Op::eq;
  if (t == "!=") return Op::ne;
  if (t == "<") return Op::lt;
  if (t == "<=") return Op::le;
  if (t == ">") return Op::gt;
  if (t == ">=") return Op::ge;
  if (t == "~=") return Op::approx;
  return std::nullopt;
}

const char* op_text(Op op) {
  switch (op) {
    case Op::eq:
      return "==";
    case Op::ne:
      return "!=";
    case Op::lt:
      return "<";
    case Op::le:
      return "<=";
    case Op::gt:
      return ">";
    case Op::ge:
      return ">=";
    case Op::approx:
      return "~=";
  }
  return "?";
}

Verdict compare(const engine::Value& a, Op op, const Literal& e) {
  bool want_absent = e.kind == Literal::Kind::absent;
  // Must come before the switch, which reads the payload of a. Two absents are equal, and an
  // absent and a present value are unequal; ordering them is refused.
  if (a.is_absent() || want_absent) {
    if (op == Op::eq) return {a.is_absent() && want_absent, {}};
    if (op == Op::ne) return {a.is_absent() != want_absent, {}};
    return cannot("absent compares only with == and !=");
  }
  switch (a.kind) {
    case K::integer:
    case K::real:
    case K::real64:
      return compare_numbers(a, op, e);
    case K::boolean:
      if (e.kind != Literal::Kind::boolean) return cannot("a bool compares only with true and false");
      if (op != Op::eq && op != Op::ne) return cannot("a bool compares only with == and !=");
      return {ordered(op, a.b, e.boolean), {}};
    case K::vec2:
    case K::vec3:
    case K::color:
      return compare_vectors(a, op, e);
    case K::enumeration:
      // By name, or by value when the script gives a number.
      if (e.kind == Literal::Kind::number) {
        if (op == Op::approx) return {close(static_cast<double>(a.i), e.number), {}};
        return {ordered(op, static_cast<double>(a.i), e.number), {}};
      }
      // An enumeration compared with anything but a number goes on to the text comparison, where
      // its printed form is matched.
      break;
    default:
      break;
  }
  if (op == Op::approx) return cannot("~= needs numbers or vectors");
  // Ordering here goes character by character, so the text "10" is less than "9".
  return {ordered(op, engine::format_value(a), e.text), {}};
}

}  // namespace console
