#include "scenes/race_status.h"

#include "game/race/LapText.h"
#include "game/race/PlaceText.h"
#include "game/race/RaceGoal.h"
#include "game/race/RaceResult.h"
#include "scenes/race_hud_layout.h"

namespace scenes {

namespace {

bool by_laps(Race r) {
  return r == Race::lap_vs2 || r == Race::lap_vs1 || r == Race::lap_alone;
}

}  // namespace

std::string goal_of(Race race, const std::vector<std::string>& rivals) {
  if (!by_laps(race)) return "Be closest to the checkpoint when the clock ends";
  // Alone, a lap too many loses as surely as a lap too few.
  if (rivals.empty()) return "Complete exactly 2 laps";
  std::string who;
  for (std::size_t i = 0; i < rivals.size(); ++i)
    who += (i == 0 ? "" : i + 1 == rivals.size() ? " and " : ", ") + rivals[i];
  return "Finish ahead of " + who;
}

void place_race_status(World& w, RaceFrame& frame, SceneObject& hud, SceneObject& race_obj,
                       engine::Component& race, Race kind, const std::vector<std::string>& rivals) {
  // Top left, above the column of counters or places.
  if (!rivals.empty()) {
    auto& place = race_obj.add_component<PlaceText>();
    place.race = &race;
    label(w, hud, "Place Caption", "PLACE", race_hud_layout::hud::place_caption);
    place.txt = &label(w, hud, "Place", "", race_hud_layout::hud::place);
  }
  if (by_laps(kind)) {
    auto& lap = race_obj.add_component<LapText>();
    lap.race = &race;
    lap.txt = &label(w, hud, "Lap", "",
                     rivals.empty() ? race_hud_layout::hud::lap_alone : race_hud_layout::hud::lap);
  }

  // The goal, on a band of its own between the lead line and where WRONG WAY shows, for the
  // first seconds.
  auto& band = panel(w, hud, "Goal Band", true, race_hud_layout::hud::goal_band);
  band.get_component<ui::Image>()->color = {0.03f, 0.04f, 0.06f, 0.6f};
  band.get_component<ui::Image>()->raycast_target = false;
  auto& goal = race_obj.add_component<RaceGoal>();
  goal.goal = goal_of(kind, rivals);
  goal.txt = &label(w, band, "Goal", "", race_hud_layout::hud::goal);
  goal.txt->color = {1, 0.85f, 0.3f, 1};
  goal.band = &band.add_component<ui::CanvasGroup>();

  // Taken as the level reports the result, before the panel shows a second later.
  auto& result = race_obj.add_component<RaceResult>();
  result.race = &race;
  result.tables = frame.results;
  bind(frame.level->Oncomplete, result, "Record");
  bind(frame.level->onfail, result, "Record");
}

}  // namespace scenes
