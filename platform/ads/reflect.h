#pragma once
// Registering members that hold ad objects: a shared ad reads as its record (absent while
// there is none). Ad objects come from their network, never from a script, so these fields
// and arguments cannot be set from the console, only read.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/reflect.h"

template <class R>
struct engine::ValueTraits<std::shared_ptr<R>, std::enable_if_t<engine::detail::has_static_type<R>::value>> {
  static std::string kind() { return "record " + R::static_type().name; }
  static Value to(const std::shared_ptr<R>& x) {
    if (!x) return Value::absent();
    return Value::of_record(const_cast<std::remove_const_t<R>*>(x.get()), &R::static_type());
  }
  static bool from(const Value&, std::shared_ptr<R>&) { return false; }
};
