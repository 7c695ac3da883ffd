/*
 * Commands that look at the game's state and report it. Printing and listing write to the State's
 * output, while an expectation stays silent when it holds and otherwise returns a failed Outcome
 * with a message. print and expect share evaluate and format_value, so both show a value the same
 * way.
 */
#include "platform/console/commands.h"
#include "platform/console/compare.h"
#include "platform/console/expression.h"
#include "platform/console/literal.h"
#include "platform/console/members.h"
#include "platform/engine/format.h"
#include "platform/engine/log.h"

namespace console {

Outcome cmd_print(State& st, Scanner& args) {
  std::string_view expr = args.rest();
  // Only the exact text log means the log; anything longer is evaluated as an expression.
  if (expr == "log") {
    std::uint64_t dropped = 0;
    auto lines = unread_log(st, &dropped);
    if (dropped) st.out << "(" << dropped << " earlier log lines were dropped)\n";
    for (const auto& line : lines) st.out << line << '\n';
    // Marks everything up to now as read, so the next print log shows only newer lines.
    st.log_read = engine::log().total();
    return {};
  }
  st.out << engine::format_value(evaluate(st, expr)) << '\n';
  return {};
}

// A malformed line throws, whereas a comparison that does not hold is returned as a failure. For
// "score >= 10" the parts are score, >= and 10.
Outcome cmd_expect(State& st, Scanner& args) {
  std::string_view text = args.rest();
  auto at = find_operator(text);
  if (!at) throw ScriptError("expect needs EXPR OP VALUE, with OP one of == != < <= > >= ~=");
  std::string_view expr = trim(text.substr(0, at->at));
  std::string_view op_str = text.substr(at->at, at->length);
  std::string_view value = trim(text.substr(at->at + at->length));
  if (expr.empty()) throw ScriptError("expect needs an expression before " + std::string(op_str));
  if (value.empty()) throw ScriptError("expect needs a value after " + std::string(op_str));
  // Dereferenced without a test, so every spelling find_operator reports must be one parse_op
  // knows.
  Op op = *parse_op(op_str);
  // Parsed before the expression is evaluated, so a bad value stops the line first.
  Literal want = parse_literal(value);
  engine::Value actual = evaluate(st, expr);
  Verdict v = compare(actual, op, want);
  if (v.holds) return {};
  // With == the operator is left out, giving "expected 10"; otherwise it stays, as in "expected >=
  // 10".
  std::string expected = op == Op::eq ? std::string(value) : std::string(op_str) + " " + std::string(value);
  std::string message = "expect failed: " + std::string(expr) + " " + std::string(op_str) + " " +
                        std::string(value) + ": expected " + expected + ", actual " +
                        engine::format_value(actual);
  if (!v.reason.empty()) message += " (" + v.reason + ")";
  return {true, message};
}

Outcome cmd_members(State& st, Scanner& args) {
  std::string_view ref = args.rest();
  if (ref.empty()) throw ScriptError("members needs a reference");
  for (const auto& line : member_lines(st.world, ref)) st.out << line << '\n';
  return {};
}

}  // namespace console
