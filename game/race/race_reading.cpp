/*
 * Turns whichever race component a level uses into one common list of cars with laps or distances
 * and places. A chain of casts finds the type, then lap races go through by_laps and distance
 * races through by_distance, while the lone race fills its single entry directly. The player comes
 * first in each list, so the value at index i belongs to rival i - 1.
 */
#include "game/race/race_reading.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "game/race/Distance_measure.h"
#include "game/race/Laping_distance_measure.h"
#include "game/race/complete_lap.h"
#include "game/race/lap_lodic_for1_enemy.h"
#include "game/race/lap_logic.h"
#include "game/race/position_with2_Enemies.h"

namespace {

std::string name_of(const engine::SceneObject* car, std::size_t rival) {
  std::string s = car ? car->name() : "RIVAL " + std::to_string(rival);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Needs one rival entry for each counter after the first. An entry may be null and then gets a
// numbered name, but it may not be missing.
RaceReading by_laps(const std::vector<int>& counters, const std::vector<const engine::SceneObject*>& rivals) {
  RaceReading r;
  r.kind = RaceReading::Kind::laps;
  const std::vector<int> laps = laps_from_crossed_counters(counters);
  const std::vector<int> places = places_by_counters(counters);
  for (std::size_t i = 0; i < counters.size(); ++i) {
    RaceCar car;
    car.player = i == 0;
    car.name = car.player ? "YOU" : name_of(rivals[i - 1], i);
    car.laps = laps[i];
    car.place = places[i];
    r.cars.push_back(std::move(car));
  }
  return r;
}

// The distances as the race last measured them, in car order (the player first), and the
// places the race showed for them.
RaceReading by_distance(const std::vector<float>& positions,
                        const std::vector<const engine::SceneObject*>& rivals) {
  RaceReading r;
  r.kind = RaceReading::Kind::distance;
  std::vector<float> sorted;
  std::vector<int> places;
  rank_by_distance(positions, sorted, places);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    RaceCar car;
    car.player = i == 0;
    // Fewer rivals than distances is allowed here; the extra cars get names such as "RIVAL 3".
    car.name = car.player ? "YOU" : name_of(i - 1 < rivals.size() ? rivals[i - 1] : nullptr, i);
    car.distance = positions[i];
    // The ranking counts places from 0, the reading from 1.
    car.place = places[i] + 1;
    r.cars.push_back(std::move(car));
  }
  return r;
}

}  // namespace

// If three cars drove 2, 1 and 0 laps, their counters are 1, 2 and 3. The sum 6 over 2 gives 3
// laps in all, and 3 minus each counter gives back 2, 1 and 0.
std::vector<int> laps_from_crossed_counters(const std::vector<int>& counters) {
  const std::size_t n = counters.size();
  // A single counter has no others to be crossed with, and n - 1 would be a division by zero.
  if (n < 2) return counters;
  const long long sum = std::accumulate(counters.begin(), counters.end(), 0LL);
  // Each lap of each car went into n - 1 counters.
  const long long all_laps = sum / static_cast<long long>(n - 1);
  std::vector<int> laps;
  // The upper bound keeps the narrowing to int in range.
  for (int c : counters) laps.push_back(static_cast<int>(std::clamp(all_laps - c, 0LL, 1LL << 30)));
  return laps;
}

// A place is one plus the number of cars ahead, so computer cars level with each other share it.
// Counters 2, 2, 1 give places 2, 3, 1.
std::vector<int> places_by_counters(const std::vector<int>& counters) {
  std::vector<int> places;
  for (std::size_t i = 0; i < counters.size(); ++i) {
    int place = 1;
    for (std::size_t j = 0; j < counters.size(); ++j) {
      if (counters[j] < counters[i]) ++place;
      // Ties go to the player.
      else if (j == 0 && i != 0 && counters[j] == counters[i])
        ++place;
    }
    places.push_back(place);
  }
  return places;
}

// A null race fails every cast and gives the empty reading.
RaceReading read_race(engine::Component* race) {
  if (auto* r = dynamic_cast<lap_logic*>(race))
    return by_laps({r->Player, r->Enemy1, r->Enemy2}, {r->Enemy_vehical1.get(), r->Enemy_vehical2.get()});
  if (auto* r = dynamic_cast<lap_lodic_for1_enemy*>(race))
    return by_laps({r->Player, r->Enemy1}, {r->Enemy_vehical1.get()});
  if (auto* r = dynamic_cast<complete_lap*>(race)) {
    RaceReading out;
    out.kind = RaceReading::Kind::laps;
    out.laps_needed = 2;
    // Alone, the player's counter holds the player's own laps.
    out.cars.push_back({"YOU", true, 1, r->getplayer(), 0});
    return out;
  }
  if (auto* r = dynamic_cast<Distance_measure*>(race)) return by_distance(r->positions, {r->player2.get()});
  if (auto* r = dynamic_cast<Laping_distance_measure*>(race))
    return by_distance(r->positions, {r->player2.get(), r->player3.get(), r->player4.get()});
  if (auto* r = dynamic_cast<position_with2_Enemies*>(race))
    return by_distance(r->positions, {r->player2.get(), r->player3.get(), r->player4.get()});
  return {};
}
