#pragma once
// Courses as data: each level of a race scene is a closed course through a few control points,
// a race variant and a time limit. The level builder turns a course into objects.
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace scenes {

enum class Race {
  lap_vs2,       // lap race against two computer cars
  lap_vs1,       // lap race against one
  lap_alone,     // exactly two laps, alone
  distance_vs1,  // nearest to the checkpoint, against one
  distance_vs3,  // nearest to the checkpoint, against three
  position_vs3,  // nearest to the checkpoint, three tracked cars, fireworks on a win
};

enum class Countdown { clock, seconds };

struct Course {
  std::string scene;
  int level = 0;
  Race race = Race::lap_vs2;
  Countdown countdown = Countdown::clock;
  int seconds = 120;                 // time limit of the race
  std::vector<engine::Vec2> points;  // control points (x, z), metres, in driving order
};

enum class Look { london, shanghai, capetown, countryside, hills, winter, desert };

// Every course of the scene, in level order.
std::vector<Course> courses_of(const std::string& scene);

// A scene that holds races, as the menus load it: its build index, the stored value that picks
// its course and the classic chapter the menu chose for it.
struct RaceScene {
  const char* name;
  int index;
  const char* level_key;
  int chapter;
};

// Every scene that holds races, in build order.
inline constexpr RaceScene kRaceScenes[] = {{"London", 2, "londonlevel", 0},
                                            {"Shanghai", 3, "shangailevel", 0},
                                            {"CapeTown", 4, "Capetownlevel", 0},
                                            {"Chapter1", 6, "c1", 0},
                                            {"Chapter2", 7, "c2", 1},
                                            {"SampleScene", 8, "londonlevel", 0},
                                            {"DesertEnv", 9, "londonlevel", 0}};

}  // namespace scenes
