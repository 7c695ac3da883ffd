#pragma once
// A store held only in memory; also the in-memory half of the file-backed store.
#include "platform/prefs/store.h"
#include "platform/prefs/value_map.h"

namespace prefs {

class MemoryStore : public Store {
 public:
  explicit MemoryStore(ValueMap values = {}) : values_(std::move(values)) {}

 protected:
  const Value* lookup(std::string_view key) const override;
  void put(std::string_view key, Value value) override;
  void erase(std::string_view key) override;

 private:
  ValueMap values_;
};

}  // namespace prefs
