#pragma once
// A dynamically typed value, as the console and the reflection registry pass them around.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class SceneObject;
class Component;
struct TypeInfo;

struct Value {
  enum class Kind {
    absent,
    boolean,
    integer,  // 32-bit int field (held as 64-bit so arithmetic in the console cannot overflow)
    real,     // 32-bit float field
    real64,   // double field
    text,
    vec2,
    vec3,
    color,
    object,
    component,
    record,  // a struct registered with the registry, by address
    list,
    enumeration,
    datetime,  // seconds since 1970-01-01 00:00:00 of the device's local time
    event,
  };

  Kind kind = Kind::absent;
  bool b = false;
  std::int64_t i = 0;
  double d = 0;
  std::string s;
  Vec3 v{0};
  Color c;
  SceneObject* object = nullptr;
  Component* component = nullptr;
  void* record = nullptr;
  const TypeInfo* type = nullptr;  // record's type
  std::shared_ptr<std::vector<Value>> list;
  const std::vector<std::string>* enum_names = nullptr;  // enumeration's names by value

  static Value absent() { return {}; }
  static Value boolean(bool x) {
    Value r;
    r.kind = Kind::boolean;
    r.b = x;
    return r;
  }
  static Value integer(std::int64_t x) {
    Value r;
    r.kind = Kind::integer;
    r.i = x;
    return r;
  }
  static Value real(float x) {
    Value r;
    r.kind = Kind::real;
    r.d = x;
    return r;
  }
  static Value real64(double x) {
    Value r;
    r.kind = Kind::real64;
    r.d = x;
    return r;
  }
  static Value text(std::string x) {
    Value r;
    r.kind = Kind::text;
    r.s = std::move(x);
    return r;
  }
  static Value vec2(Vec2 x) {
    Value r;
    r.kind = Kind::vec2;
    r.v = Vec3(x, 0);
    return r;
  }
  static Value vec3(Vec3 x) {
    Value r;
    r.kind = Kind::vec3;
    r.v = x;
    return r;
  }
  static Value color(Color x) {
    Value r;
    r.kind = Kind::color;
    r.c = x;
    return r;
  }
  static Value of_object(SceneObject* o);
  static Value of_component(Component* c);
  static Value of_record(void* p, const TypeInfo* t) {
    if (!p) return {};
    Value r;
    r.kind = Kind::record;
    r.record = p;
    r.type = t;
    return r;
  }
  static Value of_list(std::vector<Value> items) {
    Value r;
    r.kind = Kind::list;
    r.list = std::make_shared<std::vector<Value>>(std::move(items));
    return r;
  }
  static Value datetime(std::int64_t seconds) {
    Value r;
    r.kind = Kind::datetime;
    r.i = seconds;
    return r;
  }

  bool is_absent() const { return kind == Kind::absent; }
  bool is_number() const { return kind == Kind::integer || kind == Kind::real || kind == Kind::real64; }
  double number() const { return kind == Kind::integer ? static_cast<double>(i) : d; }
};

// The name of a value's kind, as `members` prints it.
const char* kind_name(Value::Kind k);

}  // namespace engine
