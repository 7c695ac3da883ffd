#pragma once
// What the race screen and the result panels read from the race component of a level,
// whichever of the six it is: who the cars are, the laps each has driven or its distance to
// the checkpoint, and each car's place by the race's own rule.
#include <string>
#include <vector>

#include "platform/engine/component.h"

struct RaceCar {
  std::string name;  // upper case; "YOU" for the player
  bool player = false;
  int place = 0;       // 1 = leading
  int laps = 0;        // lap races: laps driven
  float distance = 0;  // distance races: metres to the checkpoint, as last measured
};

struct RaceReading {
  enum class Kind { none, laps, distance };
  Kind kind = Kind::none;
  int laps_needed = 0;        // the lone lap race: the laps it is won with; 0 elsewhere
  std::vector<RaceCar> cars;  // the player first, then the computer cars in the race's order
};

// Empty (Kind::none) for anything that is not one of the race components.
RaceReading read_race(engine::Component* race);

// The laps each car has driven, from lap counters crossed as the lap courses cross them: a
// car's lap raises the counter of every other car, so each counter holds the laps of all the
// others. A counter set by hand out of step with the others reads as 0 laps, never fewer.
std::vector<int> laps_from_crossed_counters(const std::vector<int>& counters);

// Places by crossed counters, as the lap races decide: the smallest counter (the most laps)
// leads, and a computer car level with the player comes after the player. The player's
// counter is the first.
std::vector<int> places_by_counters(const std::vector<int>& counters);
