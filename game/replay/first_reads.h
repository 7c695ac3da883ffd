#pragma once
// A preference store in front of another one that notes, for every key, the value the first
// read of it found, unless the key was written before it was read. That is all of the saved
// state a race depends on: given the same first reads, the race reads the same values
// throughout, since whatever it reads later it wrote itself.
#include <set>
#include <string>
#include <vector>

#include "game/replay/replay_file.h"
#include "platform/prefs/store.h"

namespace replay {

class FirstReads : public prefs::Store {
 public:
  explicit FirstReads(prefs::Store& inner) : inner_(inner) {}

  prefs::Store& inner() const { return inner_; }
  // In the order the keys were first read.
  const std::vector<StoredValue>& reads() const { return reads_; }

 protected:
  const prefs::Value* lookup(std::string_view key) const override;
  void put(std::string_view key, prefs::Value value) override;
  void erase(std::string_view key) override;

 private:
  void touch(std::string_view key, bool reading) const;

  prefs::Store& inner_;
  mutable std::set<std::string, std::less<>> seen_;
  mutable std::vector<StoredValue> reads_;
  mutable std::optional<prefs::Value> last_;  // what the last lookup points at
};

}  // namespace replay
