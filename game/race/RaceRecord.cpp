/*
 * Records the outcome of one race in the stored results. Lap keeps the best lap time while the
 * race runs; the first Complete or Fail then fixes the place, the time and the best lap and adds
 * the record. From then on on_frame watches the coin balance and updates that record with what has
 * been paid since the decision.
 */
#include "game/race/RaceRecord.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/race/Distance_measure.h"
#include "game/race/Laping_distance_measure.h"
#include "game/race/complete_lap.h"
#include "game/race/lap_lodic_for1_enemy.h"
#include "game/race/lap_logic.h"
#include "game/race/position_with2_Enemies.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/results.h"
#include "platform/prefs/store.h"

namespace {

// Cars counted ahead of the player: lap counters are crossed, so a rival's smaller counter
// means more laps; a distance is nearer.
template <class T>
int ahead_of(T mine, const std::vector<T>& others) {
  // The comparison is strict, so a rival level with the player is not counted as ahead.
  return static_cast<int>(std::count_if(others.begin(), others.end(), [mine](T o) { return o < mine; }));
}

int nearer_than_player(const std::vector<float>& positions) {
  // The first entry is the player's own distance and the rest are the rivals'.
  if (positions.empty()) return 0;
  return ahead_of(positions[0], std::vector<float>(positions.begin() + 1, positions.end()));
}

}  // namespace

int decided_place(engine::Component* race, bool won) {
  if (won) return 1;
  int ahead = -1;
  if (auto* r = dynamic_cast<lap_logic*>(race))
    ahead = ahead_of(r->Player, std::vector<int>{r->Enemy1, r->Enemy2});
  else if (auto* r1 = dynamic_cast<lap_lodic_for1_enemy*>(race))
    ahead = ahead_of(r1->Player, std::vector<int>{r1->Enemy1});
  else if (dynamic_cast<Distance_measure*>(race))
    ahead = 1;  // a tie is the rival's
  else if (auto* d = dynamic_cast<Laping_distance_measure*>(race))
    ahead = nearer_than_player(d->positions);
  else if (auto* p = dynamic_cast<position_with2_Enemies*>(race))
    ahead = nearer_than_player(p->positions);
  // Alone, or a race this does not know: lost, with no place to tell.
  if (ahead < 0) return 0;
  // A lost race is never recorded as first: with nobody counted ahead, as in a tie, the place is
  // still 2. Distances 30, 12, 45 and 20 put two cars ahead and give 3.
  return 1 + std::max(ahead, 1);
}

void RaceRecord::on_start() {
  // The first lap is timed from the start of the race.
  started_ = lap_from_ = time().time;
}

void RaceRecord::Lap() {
  if (!is_active_and_enabled() || decided_) return;
  const double now = time().time;
  const double lap = now - lap_from_;
  lap_from_ = now;
  // Two calls at the same moment give a lap of 0, which must not become the best time.
  if (lap > 0 && (!best_lap_ || lap < *best_lap_)) best_lap_ = lap;
}

void RaceRecord::Complete() {
  decide(true);
}

void RaceRecord::Fail() {
  decide(false);
}

void RaceRecord::decide(bool won) {
  if (!is_active_and_enabled() || decided_) return;
  // Set before the record is added, this makes later Complete, Fail and Lap calls do nothing, so a
  // race yields one record.
  decided_ = true;
  prefs::RaceResult result;
  result.scene = scene;
  result.level = level;
  result.place = place_ = decided_place(race.get(), won);
  result.seconds = std::max(0.0, time().time - started_);
  result.best_lap = best_lap_;
  // The balance is taken at the decision, so coins earned earlier do not count as this race's pay.
  coins_before_ = prefs::get_int("coin", 0);
  id_ = prefs::results().add(std::move(result));
}

void RaceRecord::on_frame() {
  if (!decided_) return;
  // The subtraction is done in long long so it cannot overflow an int. From 500 to 750 gives 250;
  // a drop to 450 is clamped to 0.
  const long long paid = static_cast<long long>(prefs::get_int("coin", 0)) - coins_before_;
  const int coins = static_cast<int>(std::clamp<long long>(paid, 0, std::numeric_limits<int>::max()));
  // The stored result is written only when the amount changes, not on every frame.
  if (coins == coins_) return;
  coins_ = coins;
  prefs::results().set_coins(id_, coins);
}

ENGINE_REFLECT(RaceRecord) {
  t.field("scene", &RaceRecord::scene)
      .field("level", &RaceRecord::level)
      .field("race", &RaceRecord::race)
      .property("recorded", [](RaceRecord& r) { return static_cast<double>(r.recorded()); })
      .property("place", [](RaceRecord& r) { return r.place(); })
      .property("bestLap", [](RaceRecord& r) { return r.best_lap().value_or(0.0); })
      .op("Lap", &RaceRecord::Lap)
      .op("Complete", &RaceRecord::Complete)
      .op("Fail", &RaceRecord::Fail);
}
