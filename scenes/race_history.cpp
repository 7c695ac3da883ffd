/*
 * Gives a level's root a RaceRecord, labels it with the course's scene and level, and points it at
 * the race component found on the "Race" child. After that the level's own events drive the
 * record. The children are looked up once, by name, so they must exist before the call.
 */
#include "scenes/race_history.h"

#include "game/race/Distance_measure.h"
#include "game/race/LapLineCrossing.h"
#include "game/race/Laping_distance_measure.h"
#include "game/race/RaceRecord.h"
#include "game/race/complete_lap.h"
#include "game/race/lap_lodic_for1_enemy.h"
#include "game/race/lap_logic.h"
#include "game/race/position_with2_Enemies.h"

namespace scenes {

namespace {

// A level may use any of these race components; the first one found in list order wins. Null
// without a race object or a match.
engine::Component* race_of(SceneObject* race_obj) {
  if (!race_obj) return nullptr;
  engine::Component* found[] = {race_obj->get_component<lap_logic>(),
                                race_obj->get_component<lap_lodic_for1_enemy>(),
                                race_obj->get_component<complete_lap>(),
                                race_obj->get_component<Distance_measure>(),
                                race_obj->get_component<Laping_distance_measure>(),
                                race_obj->get_component<position_with2_Enemies>()};
  for (engine::Component* c : found)
    if (c) return c;
  return nullptr;
}

}  // namespace

void place_race_record(SceneObject& level_root, LEVEL& level, const Course& course) {
  auto& record = level_root.add_component<RaceRecord>();
  record.scene = course.scene;
  record.level = course.level;
  record.race = race_of(level_root.child("Race"));
  bind(level.Oncomplete, record, "Complete");
  bind(level.onfail, record, "Fail");
  // Without a lap line or player crossings, no lap is bound.
  if (auto* line = level_root.child("Lap Line"))
    if (auto* mine = line->child("Player Crossings"))
      if (auto* crossings = mine->get_component<LapLineCrossing>()) bind(crossings->OnLap, record, "Lap");
}

}  // namespace scenes
