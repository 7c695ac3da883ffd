// The player's best on a level button: two short lines at the foot of the button, above where
// the lock covers a locked level.
#include "game/garage/LevelBest.h"
#include "scenes/garage_parts.h"
#include "scenes/tracks.h"

namespace scenes::garage_scene {

LevelBest& add_level_best(Garage& g, ui::Button& b, const std::string& scene, int level, Vec2 at,
                          float width) {
  auto courses = courses_of(scene);
  const bool lap_level = level >= 0 && level < static_cast<int>(courses.size()) &&
                         !(courses[static_cast<std::size_t>(level)].race == Race::distance_vs1 ||
                           courses[static_cast<std::size_t>(level)].race == Race::distance_vs3 ||
                           courses[static_cast<std::size_t>(level)].race == Race::position_vs3);
  auto& best = b.object().add_component<LevelBest>();
  best.scene = scene;
  best.level = level;
  best.lapLevel = lap_level;
  const engine::Color gold{1, 0.85f, 0.3f, 1};
  namespace lines = garage_layout::levels;
  best.placeTxt = &caption(g.w, b.object(), "Best Place", "", at, lines::best_place_font,
                           Vec2(width, lines::best_place_height));
  best.placeTxt->color = gold;
  best.lapTxt = &caption(g.w, b.object(), "Best Lap", "", at + lines::best_lap_below, lines::best_lap_font,
                         Vec2(width, lines::best_lap_height));
  best.lapTxt->color = gold;
  return best;
}

}  // namespace scenes::garage_scene
