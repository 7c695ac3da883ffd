#pragma once
// The country beside the Winter and Desert courses: snow banks behind the barriers, stands of
// pines, snowy boulders and a frozen lake in the infield; dunes, rocks, cacti and a heat haze
// over the far ground. Near the road, where the downloaded scenery does not reach.
#include <vector>

#include "scenes/geometry.h"
#include "scenes/kit.h"
#include "scenes/prop_stretches.h"
#include "scenes/tracks.h"

namespace scenes {

struct WildScenery {
  int pines = 0, banks = 0, rocks = 0, cacti = 0, dunes = 0;
  bool lake = false, haze = false;
};

// For Look::winter and Look::desert (nothing for the others): into `props`, with the lake or
// the haze as renderers of their own under `parent`; adds the lake's ground to `clearings` and
// keeps out of those there. Deterministic for a seed.
WildScenery place_wild_scenery(World& w, SceneObject& parent, PropStretches& props,
                               const std::vector<Frame>& line, Look look, unsigned seed,
                               std::vector<Clearing>& clearings);

}  // namespace scenes
