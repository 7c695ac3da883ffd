/*
 * Passes reads and writes on to the inner store and sorts each by whether its key came up before.
 * Only the first touch of a key can note a value, so a first touch that writes or erases bars the
 * key from the notes.
 */
#include "game/replay/first_reads.h"

namespace replay {

void FirstReads::touch(std::string_view key, bool reading) const {
  if (seen_.find(key) != seen_.end()) return;
  seen_.emplace(key);
  if (reading) reads_.push_back({std::string(key), inner_.find(key)});
}

const prefs::Value* FirstReads::lookup(std::string_view key) const {
  touch(key, true);
  // The copy kept here is what the returned pointer refers to, until the next lookup replaces it.
  last_ = inner_.find(key);
  return last_ ? &*last_ : nullptr;
}

void FirstReads::put(std::string_view key, prefs::Value value) {
  touch(key, false);
  if (const int* i = std::get_if<int>(&value))
    inner_.set_int(key, *i);
  else if (const float* f = std::get_if<float>(&value))
    inner_.set_float(key, *f);
  else
    inner_.set_string(key, std::get<std::string>(value));
}

void FirstReads::erase(std::string_view key) {
  touch(key, false);
  inner_.delete_key(key);
}

}  // namespace replay
