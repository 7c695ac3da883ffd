#pragma once
// The six body designs as tables of numbers: the body is lofted through a handful of
// cross-sections (a superellipse each), and the glass, lights and trim are laid on it where
// the table says. Heights are metres above the road, lengths metres from the car's middle,
// forward positive, and x to the right.
#include <vector>

#include "platform/engine/math.h"

namespace vehicle {

// One cross-section of the body across the car at `z`: |x / half_width|^n + |y / h|^n = 1
// about the middle of `bottom`..`top`, n being `roundness` above the middle (2 an ellipse,
// higher a rounded box) and at least 5 below it, so the underside stays flat.
struct Station {
  float z, half_width, bottom, top, roundness;
};

// A stretch of the cabin's glass between z_from and z_to: a screen covers what faces forward
// or back (the windscreen, the rear window), a side the windows that face sideways.
struct GlassZone {
  float z_from, z_to;
  bool screen;
};

// A pair of lamps, one each side of the middle (x is the right one's centre), on the nose or
// the tail; a lamp with x 0 is one lamp across the middle.
struct Lamps {
  float x, y, half_width, half_height;
};

struct Wing {
  float z, height, half_span, chord;  // z and height of the wing's middle; 0 chord: none
  float pitch;                        // degrees, nose down
};

struct CarDesign {
  const char* kind;
  std::vector<Station> stations;  // nose first, z decreasing
  float wheelbase, track;         // where the wheels sit; the physics uses these too
  float arch_radius;              // the cut round each wheel
  float belt;                     // height of the window line
  float tumblehome;               // the cabin's width at the roof over the body's
  std::vector<GlassZone> glass;
  Lamps head, tail;
  float mirror_z;        // where the mirrors stand, at the belt
  Wing wing;             // the rear spoiler
  float bump;            // a bulge on the hood (a scoop) this high, 0 none
  engine::Vec3 exhaust;  // the right-hand pipe's end; a twin pipe on the left mirrors it
  bool twin_exhaust;
};

inline constexpr int kDesignCount = 6;

// Design `model` (0 street racer, 1 coupe, 2 muscle, 3 rally, 4 supercar, 5 hypercar); a
// model outside 0..5 gets the nearest.
const CarDesign& car_design(int model);

// The wheels' centre height above the road, which the arches are cut round.
inline constexpr float kWheelCentreHeight = 0.36f;

// The road's height in a car's own axes, where a car resting on its wheels has it: a design's
// heights above the road are moved down by this.
inline constexpr float kRoadBelowOrigin = 0.39f;

}  // namespace vehicle
