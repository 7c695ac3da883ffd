/*
 * Reduces the typed getters and setters to lookup, put and erase, which the derived store
 * supplies. It also holds the process-wide pointer behind current(), where null selects the
 * in-memory fallback. Nothing here deletes an installed store, so its owner must keep it alive
 * until another pointer is installed.
 */
#include "platform/prefs/store.h"

#include <atomic>

#include "platform/prefs/memory_store.h"

namespace prefs {

namespace {

// A missing key and a value of another kind both come out as null: after set_int stores 3,
// get_float finds no float and returns its fallback, not 3.0.
template <typename T>
const T* lookup_as(const Value* value) {
  return value ? std::get_if<T>(value) : nullptr;
}

std::atomic<Store*> installed{nullptr};

Store& fallback_store() {
  // Never destroyed: code running during static destruction may still read a preference.
  static Store& store = *new MemoryStore();
  return store;
}

}  // namespace

int Store::get_int(std::string_view key, int fallback) const {
  const int* value = lookup_as<int>(lookup(key));
  return value ? *value : fallback;
}

float Store::get_float(std::string_view key, float fallback) const {
  const float* value = lookup_as<float>(lookup(key));
  return value ? *value : fallback;
}

std::string Store::get_string(std::string_view key, std::string_view fallback) const {
  const std::string* value = lookup_as<std::string>(lookup(key));
  return value ? *value : std::string(fallback);
}

bool Store::has_key(std::string_view key) const {
  return lookup(key) != nullptr;
}

std::optional<Value> Store::find(std::string_view key) const {
  const Value* value = lookup(key);
  if (!value) return std::nullopt;
  return *value;
}

void Store::set_int(std::string_view key, int value) {
  put(key, Value(std::in_place_type<int>, value));
}

void Store::set_float(std::string_view key, float value) {
  put(key, Value(std::in_place_type<float>, value));
}

void Store::set_string(std::string_view key, std::string_view value) {
  // A std::string is made from a view only explicitly, hence in_place_type; the characters are
  // copied.
  put(key, Value(std::in_place_type<std::string>, value));
}

void Store::delete_key(std::string_view key) {
  erase(key);
}

Store& current() {
  // Pairs with the release in install: a thread that sees the pointer also sees the store fully
  // built.
  Store* store = installed.load(std::memory_order_acquire);
  return store ? *store : fallback_store();
}

void install(Store* store) {
  installed.store(store, std::memory_order_release);
}

}  // namespace prefs
