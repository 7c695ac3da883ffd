/*
 * Converts C++ members to and from Values and records them, by name, in a type's TypeInfo.
 * ENGINE_REFLECT(T) defines static_type(), whose first call runs define_type: it adds the
 * TypeInfo, links the base and hands a TypeBuilder to T::reflect, which stores closures for
 * getting, setting and calling. Those closures take the instance as a void*, recover it with
 * from_self and convert through ValueTraits, where a false from `from` means the Value did not
 * fit. A namespace-scope reference in the macro forces that first call during static
 * initialisation, and a derived type registers its base on the way.
 */
#pragma once
// Registering a type's members: include this in the .cpp that holds ENGINE_REFLECT(T).
// Value conversion for each field type is a ValueTraits specialisation; ints, floats,
// doubles, bools, strings, vectors, colours, object and component references, lists of
// any of these, registered records and enums are covered here.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"

namespace engine {

template <class T, class = void>
struct ValueTraits;  // no conversion for this type: register it, or add a specialisation

template <class T>
struct EnumNames;  // specialise with `static const std::vector<std::string>& names()`

namespace detail {
// Detects a static_type() on T at compile time, which is how ValueTraits tells a registered record
// from a type it cannot convert.
template <class T, class = void>
struct has_static_type : std::false_type {};
template <class T>
struct has_static_type<T, std::void_t<decltype(T::static_type())>> : std::true_type {};
// True once ENGINE_ENUM_NAMES has named E. The macro must come before the enum's first conversion
// in a file, since the answer is fixed when the template is first used.
template <class T, class = void>
struct has_enum_names : std::false_type {};
template <class T>
struct has_enum_names<T, std::void_t<decltype(EnumNames<T>::names())>> : std::true_type {};

// Erases a pointer's type for the stored closures. A component goes through Component* first,
// because the Component part of a class with several bases may sit at another address than the
// whole object.
template <class T>
void* self_ptr(T* p) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<Component*>(p);
  else
    return p;
}
// The exact reverse of self_ptr. For a component, `p` must have been made from a Component*, not
// from a T*, or the downcast lands on the wrong address.
template <class T>
T* from_self(void* p) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(static_cast<Component*>(p));
  else
    return static_cast<T*>(p);
}
}  // namespace detail

template <>
struct ValueTraits<bool> {
  static const char* kind() { return "bool"; }
  static Value to(const bool& x) { return Value::boolean(x); }
  // Strict: the integer 1 is refused rather than read as true.
  static bool from(const Value& v, bool& out) {
    if (v.kind != Value::Kind::boolean) return false;
    out = v.b;
    return true;
  }
};

template <class I>
struct ValueTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static const char* kind() { return "int"; }
  static Value to(const I& x) { return Value::integer(static_cast<std::int64_t>(x)); }
  // Takes integers and both kinds of real, which share the field `d`. A real loses its fraction
  // towards zero, so 2.9 becomes 2 and -2.9 becomes -2. Numbers outside the target type are
  // refused rather than wrapped: 300 does not fit an 8-bit field, nor -1 an unsigned one.
  static bool from(const Value& v, I& out) {
    double d;
    if (v.kind == Value::Kind::integer)
      d = static_cast<double>(v.i);
    else if (v.kind == Value::Kind::real || v.kind == Value::Kind::real64)
      d = v.d;
    else
      return false;
    // NaN needs its own test: both range comparisons are false for it, so it would otherwise reach
    // the cast.
    if (d != d || d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d > static_cast<double>(std::numeric_limits<I>::max()))
      return false;
    // An integer is cast from `v.i`, not from `d`, because a double holds whole numbers exactly
    // only up to 2^53.
    out = static_cast<I>(v.kind == Value::Kind::integer ? v.i : static_cast<std::int64_t>(d));
    return true;
  }
};

template <>
struct ValueTraits<float> {
  static const char* kind() { return "float"; }
  static Value to(const float& x) { return Value::real(x); }
  static bool from(const Value& v, float& out) {
    if (!v.is_number()) return false;
    out = static_cast<float>(v.number());
    return true;
  }
};

template <>
struct ValueTraits<double> {
  static const char* kind() { return "double"; }
  // Kept as real64 rather than real, so a double is still told apart from a float by its kind.
  static Value to(const double& x) { return Value::real64(x); }
  static bool from(const Value& v, double& out) {
    if (!v.is_number()) return false;
    out = v.number();
    return true;
  }
};

template <>
struct ValueTraits<std::string> {
  static const char* kind() { return "string"; }
  static Value to(const std::string& x) { return Value::text(x); }
  static bool from(const Value& v, std::string& out) {
    if (v.kind != Value::Kind::text) return false;
    out = v.s;
    return true;
  }
};

template <>
struct ValueTraits<Vec3> {
  static const char* kind() { return "vector3"; }
  static Value to(const Vec3& x) { return Value::vec3(x); }
  // Both vector kinds keep their numbers in `v.v`, so either is accepted here and for Vec2, which
  // drops z: (1, 2, 3) reads as (1, 2).
  static bool from(const Value& v, Vec3& out) {
    if (v.kind != Value::Kind::vec3 && v.kind != Value::Kind::vec2) return false;
    out = v.v;
    return true;
  }
};

template <>
struct ValueTraits<Vec2> {
  static const char* kind() { return "vector2"; }
  static Value to(const Vec2& x) { return Value::vec2(x); }
  static bool from(const Value& v, Vec2& out) {
    if (v.kind != Value::Kind::vec3 && v.kind != Value::Kind::vec2) return false;
    out = Vec2(v.v);
    return true;
  }
};

template <>
struct ValueTraits<Color> {
  static const char* kind() { return "color"; }
  static Value to(const Color& x) { return Value::color(x); }
  static bool from(const Value& v, Color& out) {
    if (v.kind != Value::Kind::color) return false;
    out = v.c;
    return true;
  }
};

// A rotation travels as a vector3 of Euler angles in degrees. Reading back gives each angle from 0
// up to 360, so a yaw set to -90 comes back as 270. Unlike a Vec3 field, it does not take a
// vector2, as all three angles are needed.
template <>
struct ValueTraits<Quat> {
  static const char* kind() { return "rotation"; }
  static Value to(const Quat& x) { return Value::vec3(euler_from_quat(x)); }
  static bool from(const Value& v, Quat& out) {
    if (v.kind != Value::Kind::vec3) return false;
    out = quat_from_euler(v.v);
    return true;
  }
};

// Object references: a plain pointer or a Ref that turns null once the object dies.
template <>
struct ValueTraits<SceneObject*> {
  static const char* kind() { return "object"; }
  static Value to(SceneObject* const& x) { return Value::of_object(x); }
  static bool from(const Value& v, SceneObject*& out);
};

template <class C>
struct ValueTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static const char* kind() { return "component"; }
  static Value to(C* const& x) { return Value::of_component(x); }
  // An absent Value clears the reference and counts as success. A component must be a C or derive
  // from it, which dynamic_cast decides, and an object is searched for a C. Finding none is a
  // failure, so a wrong target is never mistaken for a deliberate null.
  static bool from(const Value& v, C*& out) {
    if (v.kind == Value::Kind::absent) {
      out = nullptr;
      return true;
    }
    if (v.kind == Value::Kind::component) {
      out = dynamic_cast<C*>(v.component);
      return out != nullptr;
    }
    if (v.kind == Value::Kind::object && v.object) {
      out = v.object->get_component<C>();
      return out != nullptr;
    }
    return false;
  }
};

template <class T>
struct ValueTraits<Ref<T>> {
  static const char* kind() { return ValueTraits<T*>::kind(); }
  // get() is null for a dead target, so a Ref whose target was destroyed reads as an empty Value.
  static Value to(const Ref<T>& x) { return ValueTraits<T*>::to(x.get()); }
  static bool from(const Value& v, Ref<T>& out) {
    // Converted through a local pointer, so a Value that does not fit leaves the old reference in
    // place.
    T* p = nullptr;
    if (!ValueTraits<T*>::from(v, p)) return false;
    out = Ref<T>(p);
    return true;
  }
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static std::string kind() { return std::string("list<") + ValueTraits<T>::kind() + ">"; }
  static Value to(const std::vector<T>& xs) {
    std::vector<Value> items;
    items.reserve(xs.size());
    for (const auto& x : xs) items.push_back(ValueTraits<T>::to(x));
    return Value::of_list(std::move(items));
  }
  // All or nothing: items are converted into `tmp` and moved over only when each one fits. Reading
  // the list 1, 2, "x" into a vector of ints fails at the third item and leaves `out` untouched.
  static bool from(const Value& v, std::vector<T>& out) {
    if (v.kind != Value::Kind::list || !v.list) return false;
    std::vector<T> tmp;
    tmp.reserve(v.list->size());
    for (const auto& item : *v.list) {
      T x{};  // not a reference into tmp: std::vector<bool> hands out proxies
      if (!ValueTraits<T>::from(item, x)) return false;
      tmp.push_back(std::move(x));
    }
    out = std::move(tmp);
    return true;
  }
};

template <class T, std::size_t N>
struct ValueTraits<std::array<T, N>> {
  static std::string kind() { return std::string("list<") + ValueTraits<T>::kind() + ">"; }
  static Value to(const std::array<T, N>& xs) {
    std::vector<Value> items;
    for (const auto& x : xs) items.push_back(ValueTraits<T>::to(x));
    return Value::of_list(std::move(items));
  }
  // Fixed-size arrays can be read but not assigned; a setter built on this refuses each Value.
  static bool from(const Value&, std::array<T, N>&) { return false; }
};

// Records: structs with ENGINE_RECORD, reached by address so their fields can be read on.
template <class R>
struct ValueTraits<R, std::enable_if_t<detail::has_static_type<R>::value &&
                                       !std::is_base_of_v<Component, R> && !std::is_same_v<R, SceneObject>>> {
  // Asks for the record's own registration, which makes nested records register first. A record
  // therefore must not list a field of its own type, or a list of them, in reflect(): that would
  // re-enter static_type() while its static is still being initialised.
  static std::string kind() { return "record " + R::static_type().name; }
  // Passes the record's address, not a copy, so the record must stay alive and in place for as
  // long as the Value is used.
  static Value to(const R& x) { return Value::of_record(const_cast<R*>(&x), &R::static_type()); }
  // A record cannot be replaced as a whole; changes go to its fields one at a time.
  static bool from(const Value&, R&) { return false; }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* kind() { return "enum"; }
  static Value to(const E& x) {
    // Starts as an integer and changes only the kind when the enum has names, so `i` holds the
    // number either way.
    Value r = Value::integer(static_cast<std::int64_t>(x));
    if constexpr (detail::has_enum_names<E>::value) {
      r.kind = Value::Kind::enumeration;
      r.enum_names = &EnumNames<E>::names();
    }
    return r;
  }
  static bool from(const Value& v, E& out) {
    if (v.kind == Value::Kind::integer || v.kind == Value::Kind::enumeration) {
      out = static_cast<E>(v.i);
      return true;
    }
    if constexpr (detail::has_enum_names<E>::value) {
      if (v.kind == Value::Kind::text) {
        const auto& names = EnumNames<E>::names();
        // The position in the list becomes the enum's value, so names must be listed in value
        // order, starting at 0 and without gaps. With the names "idle" and "run", the text "run"
        // is found at position 1 and gives the value 1.
        for (std::size_t k = 0; k < names.size(); ++k)
          if (names[k] == v.s) {
            out = static_cast<E>(k);
            return true;
          }
      }
    }
    return false;
  }
};

template <class... A>
struct ValueTraits<EventOf<A...>> {
  static const char* kind() { return "event"; }
  // An event reads as the labels of its bindings. It is built as a list and then relabelled, so
  // the labels stay in the Value's list under the kind `event`.
  static Value to(const EventOf<A...>& e) {
    std::vector<Value> items;
    for (const auto& b : e.bindings()) items.push_back(Value::text(b.label));
    Value r = Value::of_list(std::move(items));
    r.kind = Value::Kind::event;
    return r;
  }
  static bool from(const Value&, EventOf<A...>&) { return false; }
};

namespace detail {

// Strips references and const, so a parameter declared `const std::string&` is converted and
// stored as a plain std::string.
template <class T>
using bare = std::remove_cv_t<std::remove_reference_t<T>>;

// Converts the arguments left to right with a fold over the index pack. `ok` stops the work after
// the first failure, so the error names the first bad argument, counted from 1: a text as the
// second of two ints gives "argument 2 should be int". It indexes `in` without a check, so the
// caller must have matched the count first.
template <class... Args, std::size_t... I>
bool convert_args(const std::vector<Value>& in, std::tuple<bare<Args>...>& out, std::string* error,
                  std::index_sequence<I...>) {
  (void)in;
  (void)out;
  (void)error;
  bool ok = true;
  (
      [&] {
        if (!ok) return;
        if (!ValueTraits<bare<Args>>::from(in[I], std::get<I>(out))) {
          ok = false;
          if (error)
            *error = "argument " + std::to_string(I + 1) + " should be " +
                     std::string(ValueTraits<bare<Args>>::kind());
        }
      }(),
      ...);
  return ok;
}

// Checks the count, converts the arguments and calls `fn`. R and Args are named by the caller and
// only Fn is deduced. A failed call and a void one both return an empty Value, so the caller tells
// them apart by whether `error` was filled in; it may be null when nobody wants the reason.
template <class R, class... Args, class Fn>
Value call_with(const std::vector<Value>& in, std::string* error, Fn&& fn) {
  if (in.size() != sizeof...(Args)) {
    if (error)
      *error = "takes " + std::to_string(sizeof...(Args)) + " argument(s), " + std::to_string(in.size()) +
               " given";
    return {};
  }
  std::tuple<bare<Args>...> args;
  if (!convert_args<Args...>(in, args, error, std::index_sequence_for<Args...>{})) return {};
  if constexpr (std::is_void_v<R>) {
    // The arguments are moved out of the tuple and arrive as rvalues, so a function taking a
    // non-const reference cannot be registered.
    std::apply(fn, std::move(args));
    return {};
  } else {
    return ValueTraits<bare<R>>::to(std::apply(fn, std::move(args)));
  }
}

}  // namespace detail

// Fills in one TypeInfo, which it refers to but does not own. Members are appended in the order
// reflect() lists them, and each call returns the builder so they can be chained.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = ValueTraits<F>::kind();
    f.get = [member](void* self) { return ValueTraits<F>::to(detail::from_self<T>(self)->*member); };
    // A conversion without a `from` leaves `set` empty, which marks the field as read-only. Where
    // `from` exists but always returns false, the setter is there and refuses.
    if constexpr (requires(const Value& v, F& out) { ValueTraits<F>::from(v, out); }) {
      f.set = [member](void* self, const Value& v) {
        return ValueTraits<F>::from(v, detail::from_self<T>(self)->*member);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class F>
  TypeBuilder& static_field(std::string name, F* address) {
    // The closures keep the address and ignore `self`, so it must point at something that lives as
    // long as the registration.
    FieldInfo f;
    f.name = std::move(name);
    f.kind = ValueTraits<F>::kind();
    f.is_static = true;
    f.get = [address](void*) { return ValueTraits<F>::to(*address); };
    f.set = [address](void*, const Value& v) { return ValueTraits<F>::from(v, *address); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A computed member: `get(T&)` returns a value; `set(T&, V)` may be omitted.
  template <class Get>
  TypeBuilder& property(std::string name, Get get) {
    using V = detail::bare<std::invoke_result_t<Get, T&>>;
    // V is the getter's result without const or reference. With no `set`, the property can only be
    // read.
    FieldInfo f;
    f.name = std::move(name);
    f.kind = ValueTraits<V>::kind();
    f.get = [get](void* self) { return ValueTraits<V>::to(get(*detail::from_self<T>(self))); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class Get, class Set>
  TypeBuilder& property(std::string name, Get get, Set set) {
    using V = detail::bare<std::invoke_result_t<Get, T&>>;
    // The getter's overload appends the field first, so back() on the next line is the one just
    // added; nothing may be appended between the two.
    property(std::move(name), get);
    info_.fields.back().set = [set](void* self, const Value& v) {
      // The setter runs only after the conversion succeeded, so it never sees a half-read value. V
      // must be default-constructible.
      V x{};
      if (!ValueTraits<V>::from(v, x)) return false;
      set(*detail::from_self<T>(self), x);
      return true;
    };
    return *this;
  }

  // Takes a non-const method; a pointer to a const one does not match this signature. The fold
  // records each parameter's kind, in order, before the closure that makes the call is stored.
  template <class R, class... Args>
  TypeBuilder& op(std::string name, R (T::*method)(Args...)) {
    OpInfo o;
    o.name = std::move(name);
    (o.params.push_back(std::string(ValueTraits<detail::bare<Args>>::kind())), ...);
    o.call = [method](void* self, const std::vector<Value>& in, std::string* error) {
      T* obj = detail::from_self<T>(self);
      return detail::call_with<R, Args...>(
          in, error, [obj, method](auto&&... a) { return (obj->*method)(std::forward<decltype(a)>(a)...); });
    };
    info_.ops.push_back(std::move(o));
    return *this;
  }

  template <class R, class... Args>
  TypeBuilder& static_op(std::string name, R (*fn)(Args...)) {
    OpInfo o;
    o.name = std::move(name);
    o.is_static = true;
    (o.params.push_back(std::string(ValueTraits<detail::bare<Args>>::kind())), ...);
    // Same as `op`, but without an instance: the first parameter is ignored.
    o.call = [fn](void*, const std::vector<Value>& in, std::string* error) {
      return detail::call_with<R, Args...>(in, error,
                                           [fn](auto&&... a) { return fn(std::forward<decltype(a)>(a)...); });
    };
    info_.ops.push_back(std::move(o));
    return *this;
  }

  // Replaces whatever was set before, unlike the members above, which add up.
  TypeBuilder& dynamic(DynamicMembers d) {
    info_.dynamic = std::move(d);
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

namespace detail {
// Runs once per type, from inside static_type(). `base` is worked out before the call, so the
// parent is registered by then. The returned reference is kept for the rest of the program, so the
// registry must not move its entries.
template <class T>
const TypeInfo& define_type(const char* name, const TypeInfo* base) {
  TypeInfo& info = registry().add(name);
  info.is_component = std::is_base_of_v<Component, T>;
  info.base = base;
  TypeBuilder<T> b(info);
  T::reflect(b);
  return info;
}
// A `Base` alias wins, then Component for the other components, then none. The alias is inherited
// like any member: if C derives from B, and B names A as its Base, then C must declare its own, or
// it would find B's and be linked straight to A.
template <class T>
const TypeInfo* base_type_of() {
  if constexpr (requires { typename T::Base; })
    return &T::Base::static_type();
  else if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
    return &Component::static_type();
  else
    return nullptr;
}
}  // namespace detail

}  // namespace engine

// Defines T's registration; follow it with the body that lists T's members through `t`.
// A type that derives from another registered type declares `using Base = Parent;`.
#define ENGINE_REFLECT(T)                                                                     \
  const ::engine::TypeInfo& T::static_type() {                                                \
    static const ::engine::TypeInfo& info =                                                   \
        ::engine::detail::define_type<T>(#T, ::engine::detail::base_type_of<T>());            \
    return info;                                                                              \
  }                                                                                           \
  [[maybe_unused]] static const ::engine::TypeInfo& engine_registered_##T = T::static_type(); \
  void T::reflect([[maybe_unused]] ::engine::TypeBuilder<T>& t)

// Gives an enum's values their names for printing and for reading from scripts.
#define ENGINE_ENUM_NAMES(E, ...)                           \
  template <>                                               \
  struct engine::EnumNames<E> {                             \
    static const std::vector<std::string>& names() {        \
      static const std::vector<std::string> n{__VA_ARGS__}; \
      return n;                                             \
    }                                                       \
  };
