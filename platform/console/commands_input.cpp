/*
 * Carries out script commands that act on the game as a player or the device would. A command
 * reads its arguments from the Scanner, throws ScriptError on bad ones and changes the world only
 * after those checks. press, slide and type find a widget through control() and call it at once,
 * while key, text and pointer hand their events to the world's input and return without running a
 * frame. press, slide, type and app finish with check_quit, after the call that may have led the
 * game to quit.
 */
#include <cctype>
#include <cmath>

#include "platform/console/commands.h"
#include "platform/console/literal.h"
#include "platform/console/reference.h"
#include "platform/engine/clock.h"
#include "platform/engine/format.h"
#include "platform/engine/world.h"
#include "platform/input/key_names.h"
#include "platform/render/output.h"
#include "platform/ui/widgets.h"

namespace console {

namespace {

// The control of type T the reference names: the component itself, or the one on its object.
template <class T>
T* control(State& st, std::string_view ref, std::string_view command) {
  // A reference to a component of another type still works: the cast fails and the search moves to
  // the object that component sits on. Absent references and plain values throw here. A null
  // return therefore means that the object exists but has no T, and callers word that error
  // themselves.
  engine::Value v = resolve(st.world, ref).value;
  engine::SceneObject* obj = nullptr;
  if (v.kind == engine::Value::Kind::component) {
    if (auto* t = dynamic_cast<T*>(v.component)) return t;
    obj = &v.component->object();
  } else if (v.kind == engine::Value::Kind::object) {
    obj = v.object;
  } else if (v.is_absent()) {
    throw ScriptError(std::string(command) + ": " + std::string(ref) + " is absent");
  } else {
    throw ScriptError(std::string(command) + ": " + std::string(ref) + " is a " + engine::kind_name(v.kind) +
                      ", not an object");
  }
  // component_of is asked for T's own type, so the result is cast without a check, and a null
  // result stays null.
  if (auto* t = static_cast<T*>(component_of(*obj, T::static_type()))) return t;
  return nullptr;
}

std::string_view ref_arg(Scanner& args, std::string_view command) {
  std::string_view ref = args.token();
  if (ref.empty()) throw ScriptError(std::string(command) + " needs a reference");
  return ref;
}

}  // namespace

Outcome cmd_press(State& st, Scanner& args) {
  std::string_view ref = ref_arg(args, "press");
  args.expect_end("press PATH");
  // Looked up only after expect_end, so a line with stray words fails before anything is clicked.
  auto* button = control<ui::Button>(st, ref, "press");
  if (!button) throw ScriptError("press: " + std::string(ref) + " has no Button");
  // An inactive or locked button ignores the click, as it would a player's.
  button->click();
  check_quit(st);
  return {};
}

Outcome cmd_key(State& st, Scanner& args) {
  std::string name = args.text_or_word();
  args.expect_end("key NAME");
  if (name.empty()) throw ScriptError("key needs a key NAME");
  // tolower is undefined for negative values other than EOF, and a plain char may be negative for
  // bytes above 127, hence the cast to unsigned char first. Lowering the name lets "Space" pass as
  // "space".
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!input::is_key_name(name))
    throw ScriptError("key: \"" + name +
                      "\" is not the name of a key (\"a\", \"1\", \"space\", \"escape\", \"left\", \"f1\")");
  st.world.input().queue_key_tap(name);
  st.world.input().queue_typed_key(name);  // as the window's key press: a text field reads it too
  return {};
}

Outcome cmd_text(State& st, Scanner& args) {
  if (args.at_end()) throw ScriptError("text needs the \"TEXT\" typed");
  std::string text = args.text_or_rest();
  // `text` alone is caught above; this catches `text ""`, where an argument is present but holds
  // no characters.
  if (text.empty()) throw ScriptError("text needs the \"TEXT\" typed, not nothing");
  st.world.input().queue_text(std::move(text));
  return {};
}

Outcome cmd_pointer(State& st, Scanner& args) {
  std::string_view kind = args.word();
  // The down here is only a starting value: one of the branches below sets the kind, or the
  // command throws.
  engine::PointerEvent e{engine::PointerEvent::Kind::down, {}};
  if (kind == "down")
    e.kind = engine::PointerEvent::Kind::down;
  else if (kind == "move")
    e.kind = engine::PointerEvent::Kind::move;
  else if (kind == "up")
    e.kind = engine::PointerEvent::Kind::up;
  else
    throw ScriptError("pointer needs down, move or up, not \"" + std::string(kind) + "\"");
  double x = number_arg(args, "pointer X");
  double y = number_arg(args, "pointer Y");
  args.expect_end("pointer down|move|up X Y");
  // Coordinates are narrowed to float without a range check, so a point outside the screen is
  // passed on as given.
  e.position = engine::Vec2(to_float(x), to_float(y));
  st.world.input().queue_pointer(e);
  return {};
}

Outcome cmd_screen(State& st, Scanner& args) {
  double w = number_arg(args, "screen W");
  double h = number_arg(args, "screen H");
  args.expect_end("screen W H");
  // Beyond the largest frame a screenshot would ask for gigabytes, or more than OpenGL draws.
  constexpr double kMax = render::kMaxFrameSide;
  // Written as a negated "in range" test so that NaN, which fails every such comparison, is
  // refused too. A side equal to kMax is accepted and a side of 0 is not.
  if (!(w > 0 && w <= kMax && h > 0 && h <= kMax))
    throw ScriptError("screen needs a width and a height of more than 0 and at most " +
                      std::to_string(render::kMaxFrameSide) + " pixels, not " + engine::format_number(w) +
                      " x " + engine::format_number(h));
  st.world.input().set_screen_size(engine::Vec2(to_float(w), to_float(h)));
  return {};
}

Outcome cmd_slide(State& st, Scanner& args) {
  std::string_view ref = ref_arg(args, "slide");
  float v = to_float(number_arg(args, "slide VALUE"));
  args.expect_end("slide REF VALUE");
  // Slider is tried first, so an object with both controls moves its Slider. This relies on
  // control() returning null, not throwing, when the type is missing; the value itself is not
  // range-checked here.
  if (auto* s = control<ui::Slider>(st, ref, "slide"))
    s->slide(v);
  else if (auto* b = control<ui::Scrollbar>(st, ref, "slide"))
    b->slide(v);
  else
    throw ScriptError("slide: " + std::string(ref) + " has no Slider or Scrollbar");
  check_quit(st);
  return {};
}

Outcome cmd_type(State& st, Scanner& args) {
  std::string_view ref = ref_arg(args, "type");
  if (args.at_end()) throw ScriptError("type needs the \"TEXT\" to enter");
  // Unlike cmd_text, an empty quoted text is let through to the field.
  std::string text = args.text_or_rest();
  auto* field = control<ui::InputField>(st, ref, "type");
  if (!field) throw ScriptError("type: " + std::string(ref) + " has no InputField");
  field->type(text);
  check_quit(st);
  return {};
}

Outcome cmd_app(State& st, Scanner& args) {
  std::string_view what = args.word();
  args.expect_end("app pause|resume|quit");
  if (what == "pause") {
    st.world.app_pause(true);
  } else if (what == "resume") {
    st.world.app_pause(false);
  } else if (what == "quit") {
    // The script asked for the callbacks, so it goes on to check what they did.
    st.world.app_quit();
    // Set before check_quit runs below, so that call already finds this quit marked as seen.
    st.quit_seen = true;
  } else {
    throw ScriptError("app needs pause, resume or quit, not \"" + std::string(what) + "\"");
  }
  check_quit(st);
  return {};
}

Outcome cmd_clock(State& st, Scanner& args) {
  // The rest of the line is taken, so the space between date and time needs no quotes.
  std::string text = args.text_or_rest();
  auto dt = engine::parse_datetime(text);
  if (!dt) throw ScriptError("clock needs a date and time \"YYYY-MM-DD HH:MM:SS\", not \"" + text + "\"");
  st.world.clock().set(*dt);
  return {};
}

Outcome cmd_network(State& st, Scanner& args) {
  std::string_view what = args.word();
  args.expect_end("network on|off");
  // Only the device's flag changes here; no frame is run, so game code that polls it sees the new
  // state when it next runs.
  if (what == "on")
    st.world.device().network_reachable = true;
  else if (what == "off")
    st.world.device().network_reachable = false;
  else
    throw ScriptError("network needs on or off, not \"" + std::string(what) + "\"");
  return {};
}

}  // namespace console
