#pragma once
// How the online components' date-time fields read in the console and the inspector: as the
// device-local seconds the console prints as "YYYY-MM-DD HH:MM:SS". Include only in .cpp files
// that register such fields.
#include <optional>

#include "platform/engine/clock.h"
#include "platform/engine/reflect.h"

template <>
struct engine::ValueTraits<engine::DateTime> {
  static const char* kind() { return "datetime"; }
  static Value to(const DateTime& x) { return Value::datetime(to_seconds(x)); }
  static bool from(const Value& v, DateTime& out) {
    if (v.kind == Value::Kind::datetime) {
      out = from_seconds(v.i);
      return true;
    }
    if (v.kind == Value::Kind::text) {
      auto parsed = parse_datetime(v.s);
      if (!parsed) return false;
      out = *parsed;
      return true;
    }
    return false;
  }
};

template <>
struct engine::ValueTraits<std::optional<engine::DateTime>> {
  static const char* kind() { return "datetime"; }
  static Value to(const std::optional<DateTime>& x) { return x ? Value::datetime(to_seconds(*x)) : Value{}; }
  static bool from(const Value& v, std::optional<DateTime>& out) {
    if (v.kind == Value::Kind::absent) {
      out.reset();
      return true;
    }
    DateTime d;
    if (!ValueTraits<DateTime>::from(v, d)) return false;
    out = d;
    return true;
  }
};
