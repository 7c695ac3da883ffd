#pragma once
// What makes one course look like London and another like Cape Town: colours and the
// buildings, trees or rocks placed beside the track.
#include <vector>

#include "scenes/geometry.h"
#include "scenes/kit.h"
#include "scenes/tracks.h"

namespace scenes {

// Render layers the minimap leaves out: the props beside a course, and the race cars' bodies
// and wheels (the map shows each car as its marker).
constexpr int kSceneryLayer = 8;
constexpr int kCarLayer = 9;
// The cars' minimap markers: drawn by the map camera only. They hover high above the cars,
// where the chase view would see them in the sky.
constexpr int kMarkerLayer = 10;
// The best run's see-through car: drawn by the main camera only.
constexpr int kBestRunLayer = 11;

struct Palette {
  engine::Color sky, ground, road, kerb_a, kerb_b, wall;
  const char* ground_tile;  // the atlas tile the ground wears, tinted by `ground`
};

// The atlas's neutral tiles are light grey around this: a colour divided by it tints them to
// that colour on average.
constexpr float kNeutralTile = 0.8f;
engine::Color tint_for_tile(engine::Color c);

const Palette& palette(Look look);

// The light over a course: its sky, its sun and the air between.
struct Weather {
  engine::Color zenith, horizon, clouds;
  float cloud_cover;    // 0 clear to 1 overcast
  float haze;           // times the usual distance fog
  float sun_elevation;  // degrees above the horizon
  float sun_heading;    // degrees about the vertical
  engine::Color sun;    // its colour, times its intensity
  engine::Color ambient;
};

const Weather& weather(Look look);

class PropStretches;
struct Clearing;

// Ground, sun and scenery for a course under a "Scenery" object: props placed into `props`
// beyond `clearance` metres from the centre line on both sides and out of the clearings,
// deterministic for a seed.
SceneObject& place_scenery(World& w, SceneObject& parent, const std::vector<Frame>& line, float clearance,
                           Look look, unsigned seed, PropStretches& props,
                           const std::vector<Clearing>& clearings = {});
// The same with the props in stretches of their own, finished under the scenery.
SceneObject& place_scenery(World& w, SceneObject& parent, const std::vector<Frame>& line, float clearance,
                           Look look, unsigned seed);

}  // namespace scenes
