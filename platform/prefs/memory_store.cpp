/*
 * Keeps preferences in a map that lookup, put and erase search by key; Store::in_memory hands out
 * one that starts empty.
 */
#include "platform/prefs/memory_store.h"

namespace prefs {

const Value* MemoryStore::lookup(std::string_view key) const {
  auto it = values_.find(key);
  // The pointer refers into the map, so erasing that key leaves it dangling.
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryStore::put(std::string_view key, Value value) {
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void MemoryStore::erase(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

std::unique_ptr<Store> Store::in_memory() {
  return std::make_unique<MemoryStore>();
}

}  // namespace prefs
