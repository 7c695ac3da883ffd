/*
 * Turns the expression text of a script into a Value. evaluate() tries the fixed words first, then
 * a fully quoted text, then `pref` and `count`, and treats what is left as a reference into the
 * world. These words therefore win over anything in the scene with the same name.
 */
#include "platform/console/expression.h"

#include "platform/console/lexer.h"
#include "platform/console/reference.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

namespace console {

using engine::Value;

namespace {

Value pref_value(const std::string& key) {
  auto v = prefs::current().find(key);
  // A key that was never stored reads as absent, which differs from an empty text.
  if (!v) return Value::absent();
  if (const int* i = std::get_if<int>(&*v)) return Value::integer(*i);
  if (const float* f = std::get_if<float>(&*v)) return Value::real(*f);
  return Value::text(std::get<std::string>(*v));
}

Value count_objects(const engine::World& world, const std::string& name) {
  std::int64_t n = 0;
  for (const auto& o : world.objects())
    if (o->alive() && !o->being_destroyed() && o->name() == name) ++n;
  return Value::integer(n);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k) out += '\n';
    out += lines[k];
  }
  return out;
}

}  // namespace

std::vector<std::string> unread_log(const State& st, std::uint64_t* dropped) {
  const engine::Log& log = engine::log();
  // A cleared log starts counting again from nothing.
  std::uint64_t read = st.log_read <= log.total() ? st.log_read : 0;
  // With 120 lines in total, 100 read and only 15 kept, 20 are unread, 15 are returned and dropped
  // becomes 5. The returned lines are copies, oldest first, and st.log_read is not moved, so
  // reading the log leaves it unread.
  std::uint64_t unread = log.total() - read;
  std::uint64_t kept = std::min<std::uint64_t>(unread, log.recent().size());
  if (dropped) *dropped = unread - kept;
  return std::vector<std::string>(log.recent().end() - static_cast<std::ptrdiff_t>(kept), log.recent().end());
}

Value evaluate(State& st, std::string_view expr) {
  expr = trim(expr);
  if (expr.empty()) throw ScriptError("an expression is missing");
  if (expr == "timescale") return Value::real64(st.world.time_scale());
  if (expr == "scene") return Value::text(st.world.active_scene_name());
  if (expr == "sceneindex") return Value::integer(st.world.active_scene_index());
  if (expr == "log") return Value::text(joined(unread_log(st, nullptr)));
  // The closing quote must be the last character; otherwise the text is not one whole quoted
  // string and goes on to the forms below.
  if (expr.front() == '"' && skip_quoted(expr, 0) == expr.size()) {
    std::size_t pos = 0;
    return Value::text(read_quoted(expr, pos));
  }
  Scanner sc(expr);
  std::string_view first = sc.word();
  if (first == "pref") {
    if (sc.at_end()) throw ScriptError("pref needs a KEY");
    std::string key = sc.text_or_word();
    sc.expect_end("pref KEY");
    return pref_value(key);
  }
  if (first == "count") {
    std::string_view what = sc.word();
    if (what != "log" && what != "objects") throw ScriptError("count needs `log \"TEXT\"` or `objects NAME`");
    if (sc.at_end()) throw ScriptError(std::string("count ") + std::string(what) + " needs what to count");
    std::string text = sc.text_or_rest();
    // Asks the log itself and ignores st.log_read, so lines the script has already read can count
    // too.
    if (what == "log") return Value::integer(static_cast<std::int64_t>(engine::log().count(text)));
    return count_objects(st.world, text);
  }
  return resolve(st.world, expr).value;
}

}  // namespace console
