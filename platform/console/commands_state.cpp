/*
 * Lets a script reach into game state by calling registered operations, writing fields and editing
 * stored preferences. cmd_call and cmd_set turn script text into engine Values, resolve the
 * reference to a live place and then call the operation or setter found there. Conversion differs
 * between them: call_arg judges an argument by its spelling alone, while value_for also looks at
 * the kind of field being written. The preference commands leave the world alone and go straight
 * to the current store.
 */
#include <cmath>
#include <limits>

#include "platform/console/commands.h"
#include "platform/console/literal.h"
#include "platform/console/reference.h"
#include "platform/engine/component.h"
#include "platform/engine/format.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

namespace console {

using engine::Value;

namespace {

// `@REF` stands for an object or a component (or absent, a null reference).
Value reference_arg(State& st, std::string_view ref) {
  Value v = resolve(st.world, ref).value;
  if (v.is_absent() || v.kind == Value::Kind::object || v.kind == Value::Kind::component) return v;
  throw ScriptError("@" + std::string(ref) + " is a " + engine::kind_name(v.kind) +
                    ", not an object or component");
}

// Tries the forms in a fixed order: quoted text, true or false, @REF, integer, then real number.
// Quotes thus keep "true" or "5" as text, and 2.5 becomes a real64 once parse_integer has refused
// it. n counts from 1 and serves only the messages.
Value call_arg(State& st, std::string_view a, std::size_t n) {
  if (a.empty()) throw ScriptError("argument " + std::to_string(n) + " is missing");
  if (a.front() == '"') {
    std::size_t pos = 0;
    std::string t = read_quoted(a, pos);
    // read_quoted moves pos past the closing quote, so anything left, as in "a"b, is an error.
    if (pos != a.size())
      throw ScriptError("argument " + std::to_string(n) + ": unexpected text after a closing quote");
    return Value::text(std::move(t));
  }
  if (a == "true" || a == "false") return Value::boolean(a == "true");
  if (a.front() == '@') return reference_arg(st, a.substr(1));
  if (auto i = parse_integer(a)) return Value::integer(*i);
  if (auto d = parse_number(a)) return Value::real64(*d);
  throw ScriptError("argument " + std::to_string(n) +
                    " should be a number, a \"text\", true, false or @REF, not " + std::string(a));
}

// self is untyped, so it must point to an instance of the type that op was found on. Both stay
// null when nothing matches, and callers test op.
struct Target {
  void* self = nullptr;
  const engine::OpInfo* op = nullptr;
};

// The operation on the component, else on its object, else on the object's other components.
Target find_op(const Value& v, const std::string& name) {
  using K = Value::Kind;
  engine::SceneObject* obj = nullptr;
  if (v.kind == K::component) {
    if (const auto* op = v.component->type_info().find_op(name)) return {v.component, op};
    obj = &v.component->object();
  } else if (v.kind == K::object) {
    obj = v.object;
  } else if (v.kind == K::record) {
    // A record belongs to no object, so the search ends with its own type.
    if (const auto* op = v.type->find_op(name)) return {v.record, op};
    return {};
  } else {
    return {};
  }
  if (const auto* op = engine::SceneObject::static_type().find_op(name)) return {obj, op};
  for (const auto& c : obj->components()) {
    // The object's list can still hold components on their way out; calling into one of those
    // would act on something already destroyed.
    if (!c->alive() || c->being_destroyed()) continue;
    if (const auto* op = c->type_info().find_op(name)) return {c.get(), op};
  }
  return {};
}

// True for 2.0, false for 2.5 and NaN. Kinds other than real64 pass unexamined, so a text given
// for an int is left for the callee or setter to judge.
bool is_whole(const Value& v) {
  return v.kind != Value::Kind::real64 || std::floor(v.d) == v.d;
}

// A VALUE read the way the field it goes into wants it.
Value value_for(State& st, const std::string& kind, const Literal& lit) {
  // The @ is stripped because reference_arg expects the bare reference. For other field kinds a
  // reference literal falls through to the rules below.
  if (lit.reference && (kind == "object" || kind == "component"))
    return reference_arg(st, lit.text.substr(1));
  // A string field takes the literal's text whatever it looks like, so 5 is stored as text there.
  if (kind == "string") return Value::text(lit.text);
  if (lit.kind == Literal::Kind::vector) {
    const auto& p = lit.parts;
    // Three numbers for a colour leave out alpha, which becomes 1 (opaque).
    if (kind == "color" && p.size() == 3)
      return Value::color(engine::Color{to_float(p[0]), to_float(p[1]), to_float(p[2]), 1});
    // Two numbers for a three-part field get z = 0, so (4, 5) is written as (4, 5, 0).
    if ((kind == "vector3" || kind == "rotation") && p.size() == 2)
      return Value::vec3(engine::Vec3(to_float(p[0]), to_float(p[1]), 0));
    // The reverse case: z is dropped, so (4, 5, 6) is written as (4, 5).
    if (kind == "vector2" && p.size() == 3) return Value::vec2(engine::Vec2(to_float(p[0]), to_float(p[1])));
  }
  return literal_value(lit);
}

}  // namespace

Outcome cmd_call(State& st, Scanner& args) {
  std::string_view text = args.rest();
  std::size_t open = find_outside_quotes(text, '(');
  // The npos test must come first, as back() on an empty text is undefined. Together the two tests
  // prove that a closing parenthesis follows the opening one, which keeps the length computed for
  // the arguments from going below zero.
  if (open == std::string_view::npos || text.back() != ')')
    throw ScriptError("call needs REF.Operation(ARGS)");
  std::string_view ref_text = trim(text.substr(0, open));
  RefSyntax ref = parse_ref(ref_text);
  // The last step must be a plain member name, because it is taken as the operation; an index such
  // as [0] cannot be called.
  if (ref.steps.empty() || ref.steps.back().is_index || !ref.steps.back().member.plain())
    throw ScriptError("call needs REF.Operation(ARGS), and " + std::string(ref_text) + " names no operation");
  const std::string& name = ref.steps.back().member.name;

  std::vector<Value> values;
  // For A.F(1), open is 3 and the size 6, so one character from position 4 is taken. Empty
  // parentheses give no arguments rather than one missing argument.
  std::string_view inside = trim(text.substr(open + 1, text.size() - open - 2));
  if (!inside.empty()) {
    std::size_t n = 0;
    for (auto a : split_outside_quotes(inside, ',')) values.push_back(call_arg(st, a, ++n));
  }

  // A class name followed directly by the operation. An unknown name fails here, while a
  // non-static operation falls through to the instance lookup below.
  if (ref.head_class && ref.steps.size() == 1 && !ref.head_class->find_op(name))
    throw ScriptError(ref.head_class->name + " has no operation " + name);
  if (ref.head_class && ref.steps.size() == 1) {
    // Static operations need no instance, and there may well be none.
    const engine::OpInfo* op = ref.head_class->find_op(name);
    if (op && op->is_static) {
      std::string error;
      op->call(nullptr, values, &error);
      if (!error.empty()) throw ScriptError(name + ": " + error);
      check_quit(st);
      return {};
    }
  }
  // Resolves every step but the last, which names the operation and not a field.
  Place where = resolve(st.world, ref, ref.steps.size() - 1);
  if (where.value.is_absent())
    throw ScriptError("cannot call " + name + ": " + std::string(ref_text.substr(0, ref_text.rfind('.'))) +
                      " is absent");
  Target t = find_op(where.value, name);
  if (!t.op) throw ScriptError(engine::format_value(where.value) + " has no operation " + name);
  // Only arguments that have a declared parameter are checked; a wrong number of them is left to
  // the call itself.
  for (std::size_t k = 0; k < values.size() && k < t.op->params.size(); ++k)
    if (t.op->params[k] == "int" && !is_whole(values[k]))
      throw ScriptError(name + ": argument " + std::to_string(k + 1) + " should be int");
  std::string error;
  t.op->call(t.self, values, &error);
  if (!error.empty()) throw ScriptError(name + ": " + error);
  check_quit(st);
  return {};
}

Outcome cmd_set(State& st, Scanner& args) {
  std::string_view ref = args.token();
  if (ref.empty()) throw ScriptError("set needs REF VALUE");
  std::string_view raw = args.rest();
  if (raw.empty()) throw ScriptError("set " + std::string(ref) + " needs a VALUE");
  Place p = resolve(st.world, ref);
  // An empty setter means the place cannot be written. through_absent separates a missing link on
  // the way from a field that is read-only.
  if (!p.set) {
    if (p.through_absent) throw ScriptError("cannot set " + std::string(ref) + ": part of it is absent");
    throw ScriptError("cannot set " + std::string(ref) + ": it is not a writable field");
  }
  Literal lit = parse_literal(raw);
  Value v = value_for(st, p.kind, lit);
  // Some places carry no declared kind; the current value's kind then stands in for the int check
  // and the message.
  std::string kind = p.kind.empty() ? engine::kind_name(p.value.kind) : p.kind;
  // is_whole is tested first, so 2.5 never reaches the setter of an int field. The setter returns
  // false for a value it cannot take.
  if ((kind == "int" && !is_whole(v)) || !p.set(v))
    throw ScriptError("cannot set " + std::string(ref) + " to " + std::string(raw) + ": it takes a " + kind);
  return {};
}

Outcome cmd_setpref(State& st, Scanner& args) {
  (void)st;
  std::string_view type = args.word();
  if (type != "int" && type != "float" && type != "string")
    throw ScriptError("setpref needs int, float or string, not \"" + std::string(type) + "\"");
  if (args.at_end()) throw ScriptError("setpref needs a KEY");
  std::string key = args.text_or_word();
  if (args.at_end()) throw ScriptError("setpref " + std::string(type) + " " + key + " needs a VALUE");
  if (type == "string") {
    // The rest of the line is the value, so unquoted text may contain spaces.
    prefs::current().set_string(key, args.text_or_rest());
    return {};
  }
  std::string_view w = args.word();
  args.expect_end("setpref");
  if (type == "int") {
    auto i = parse_integer(w);
    // Checked before the narrowing cast: 2147483647 is accepted and 2147483648 is refused.
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
      throw ScriptError("setpref int needs a 32-bit whole number, not " + std::string(w));
    prefs::current().set_int(key, static_cast<int>(*i));
  } else {
    auto d = parse_number(w);
    // A number can fit a double and still become infinite as a float, such as 1e39.
    if (!d || std::isinf(to_float(*d)))
      throw ScriptError("setpref float needs a number, not " + std::string(w));
    prefs::current().set_float(key, to_float(*d));
  }
  return {};
}

Outcome cmd_delpref(State& st, Scanner& args) {
  (void)st;
  if (args.at_end()) throw ScriptError("delpref needs a KEY");
  std::string key = args.text_or_word();
  args.expect_end("delpref KEY");
  prefs::current().delete_key(key);
  return {};
}

}  // namespace console
