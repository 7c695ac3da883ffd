/*
 * Wires a level's objects to the components that judge the direction of travel: the lap line's
 * enter and exit events go through a LapLineCrossing, whose own event is handed back for binding,
 * and a WrongWay on the level's root gets the course's waypoints and the HUD band it warns with.
 */
#include "scenes/course_direction.h"

#include "game/race/LapLineCrossing.h"
#include "game/race/Trigger_for_one_tag.h"
#include "game/race/WrongWay.h"
#include "scenes/race_hud_layout.h"

namespace scenes {

// The returned event belongs to the filter on the child object, so the reference holds only while
// that object lives.
engine::Event& lap_line_crossings(World& w, SceneObject& lap_line, const std::string& tag, GameManager& gm,
                                  SceneObject* car, const std::string& name) {
  auto& trigger = lap_line.add_component<Trigger_for_one_tag>();
  trigger.tag = tag;
  auto& crossings = object(w, name + " Crossings", &lap_line).add_component<LapLineCrossing>();
  crossings.line = &lap_line;
  crossings.car = car;
  crossings.obj = &gm;
  bind(trigger.OnEnter, crossings, "Enter");
  bind(trigger.OnExit, crossings, "Exit");
  return crossings.OnLap;
}

void place_wrong_way(World& w, SceneObject& level_root, SceneObject& hud, GameManager& gm,
                     vehicle::WaypointsContainer& course) {
  // Red on a dark band, above the middle of the screen where the car is not.
  auto& band = panel(w, hud, "Wrong Way", false, race_hud_layout::hud::wrong_way_band);
  band.get_component<ui::Image>()->color = {0.05f, 0.02f, 0.02f, 0.75f};
  band.get_component<ui::Image>()->raycast_target = false;
  auto& text = label(w, band, "Text", "WRONG WAY", race_hud_layout::hud::wrong_way);
  text.color = {1, 0.22f, 0.18f, 1};
  auto& watch = level_root.add_component<WrongWay>();
  watch.obj = &gm;
  watch.waypointsContainer = &course;
  watch.warning = &band;
}

}  // namespace scenes
