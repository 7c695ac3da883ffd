/*
 * Keeps race rows in memory and passes changes on to virtual writes, so a failed write costs
 * durability but not the row. The sign of an id records the outcome: positive ids came from
 * insert, negative ones exist for this session only. Callers reach the current history through
 * results(), which falls back to a process-wide in-memory one while none is installed.
 */
#include "platform/prefs/results.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace prefs {

namespace {

class MemoryResults final : public Results {
 protected:
  std::int64_t insert(const RaceResult&) override { return ++next_; }
  bool update_coins(std::int64_t, int) override { return true; }

 private:
  std::int64_t next_ = 0;
};

std::atomic<Results*> installed{nullptr};

Results& fallback_results() {
  // Never destroyed, as the fallback store: code running at exit may still record a race.
  static Results& results = *results_in_memory().release();
  return results;
}

}  // namespace

Results::Results(std::vector<RaceResult> rows) : rows_(std::move(rows)) {}

std::int64_t Results::add(RaceResult result) {
  std::int64_t id = insert(result);
  // The first refused row gets -1, the next -2, so they cannot collide with the positive ids from
  // insert.
  result.id = id > 0 ? id : --session_ids_;
  rows_.push_back(std::move(result));
  return rows_.back().id;
}

void Results::set_coins(std::int64_t id, int coins) {
  auto it = std::find_if(rows_.begin(), rows_.end(), [id](const RaceResult& r) { return r.id == id; });
  if (it == rows_.end()) return;
  auto unsaved = std::find(unsaved_coins_.begin(), unsaved_coins_.end(), id);
  // An unchanged value is written again while the file still holds an older one.
  if (it->coins == coins && unsaved == unsaved_coins_.end()) return;
  it->coins = coins;
  if (id <= 0) return;  // a row the file refused lives in memory only
  const bool saved = update_coins(id, coins);
  if (saved && unsaved != unsaved_coins_.end()) unsaved_coins_.erase(unsaved);
  // Listing the id makes a later call with the same coins try the write again.
  if (!saved && unsaved == unsaved_coins_.end()) unsaved_coins_.push_back(id);
}

LevelBest Results::best(std::string_view scene, int level) const {
  LevelBest best;
  for (const RaceResult& r : rows_) {
    if (r.scene != scene || r.level != level) continue;
    ++best.races;
    // Place 0 counts as a race but not as a place: places 0, 3 and 2 give races 3 and place 2.
    if (r.place > 0 && (best.place == 0 || r.place < best.place)) best.place = r.place;
    if (r.best_lap && (!best.best_lap || *r.best_lap < *best.best_lap)) best.best_lap = r.best_lap;
  }
  return best;
}

std::unique_ptr<Results> results_in_memory() {
  return std::make_unique<MemoryResults>();
}

Results& results() {
  Results* r = installed.load(std::memory_order_acquire);
  return r ? *r : fallback_results();
}

// Only the pointer is kept: the caller must install null or another object before destroying this
// one.
void install_results(Results* results) {
  installed.store(results, std::memory_order_release);
}

}  // namespace prefs
