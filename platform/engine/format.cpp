/*
 * Turns a reflected value into text. format_value enters format_at at depth 0, which switches on
 * the kind and comes back to itself through join for lists and format_record for records, one
 * level deeper each time. Null objects, components and records print as "absent", and the parts of
 * vectors and colours go through format_number, so they read like plain real numbers.
 */
#include "platform/engine/format.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"

namespace engine {

namespace {

// Records can hold lists of records; a bound keeps a malformed registration from recursing
// without end.
constexpr int kMaxDepth = 16;

std::string format_at(const Value& v, int depth);

std::string join(const std::vector<Value>& items, int depth) {
  std::string out;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k) out += ", ";
    out += format_at(items[k], depth + 1);
  }
  return out;
}

std::string format_record(const Value& v, int depth) {
  std::string out = "{";
  bool first = true;
  std::vector<const TypeInfo*> chain;
  // Walks from the value's own type up to its root, inserting at the front, so inherited fields
  // print before the type's own.
  for (const TypeInfo* t = v.type; t; t = t->base) chain.insert(chain.begin(), t);
  for (const TypeInfo* t : chain)
    for (const auto& f : t->fields) {
      if (f.is_static) continue;
      if (!first) out += ", ";
      first = false;
      out += f.name + ": " + format_at(f.get(v.record), depth + 1);
    }
  return out + "}";
}

std::string format_at(const Value& v, int depth) {
  using K = Value::Kind;
  // Depth 16 still prints in full; anything at 17 becomes the dots.
  if (depth > kMaxDepth) return "...";
  switch (v.kind) {
    case K::absent:
      return "absent";
    case K::boolean:
      return v.b ? "true" : "false";
    case K::integer:
      return std::to_string(v.i);
    case K::real:
    case K::real64:
      return format_number(v.d);
    case K::text:
      return v.s;
    case K::vec2:
      return "(" + format_number(v.v.x) + ", " + format_number(v.v.y) + ")";
    case K::vec3:
      return "(" + format_number(v.v.x) + ", " + format_number(v.v.y) + ", " + format_number(v.v.z) + ")";
    case K::color:
      return "(" + format_number(v.c.r) + ", " + format_number(v.c.g) + ", " + format_number(v.c.b) + ", " +
             format_number(v.c.a) + ")";
    case K::object:
      return v.object ? v.object->path() : "absent";
    case K::component:
      return v.component ? component_path(*v.component) : "absent";
    case K::record:
      return v.record && v.type ? format_record(v, depth) : "absent";
    case K::list:
    case K::event:
      // A null list prints as [], the same as an empty one.
      return "[" + (v.list ? join(*v.list, depth) : std::string()) + "]";
    case K::enumeration:
      // A value with no matching name prints as its number. The sign is tested before the cast,
      // which would turn a negative into a huge unsigned value.
      if (v.enum_names && v.i >= 0 && static_cast<std::uint64_t>(v.i) < v.enum_names->size())
        return (*v.enum_names)[static_cast<std::size_t>(v.i)];
      return std::to_string(v.i);
    case K::datetime:
      // The integer holds calendar seconds since 1970, as to_seconds makes them.
      return format_datetime(from_seconds(v.i));
  }
  return "?";
}

}  // namespace

std::string format_number(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  // The largest double has 309 digits before the point.
  char buf[400];
  // Six decimals are always written, so the point stops the stripping of zeros: 100.000000 shrinks
  // to "100." and then to 100, keeping its own zeros.
  std::snprintf(buf, sizeof buf, "%.6f", d);
  std::string s(buf);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0000001 rounds to -0.000000 and has been stripped to -0 by now.
  if (s == "-0") s = "0";
  return s;
}

std::string format_value(const Value& v) {
  return format_at(v, 0);
}

std::string component_path(const Component& c) {
  return c.object().path() + ":" + c.type_info().name;
}

}  // namespace engine
