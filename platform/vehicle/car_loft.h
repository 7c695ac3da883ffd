#pragma once
// A car's drawn body made from its design's table: the painted shell lofted through the
// cross-sections with the wheel arches cut in, the glass laid over the cabin, the lamps and
// the trim (grille, number plates, exhaust pipes) on the nose and the tail.
#include <memory>

#include "platform/render/mesh.h"
#include "platform/vehicle/car_designs.h"

namespace vehicle {

// Near: the car as the chase camera sees it. Mid: the near loft on about half the triangles,
// for a car a few lengths off and for the qualities that spare a car's detail. Far: a coarser
// loft for cars in the distance.
enum class LoftDetail { near, mid, far };

struct CarMeshes {
  // The painted shell with its mirrors and wing: closed and wound outward. Its vertex colours
  // darken the arches, the sills and the bumpers under any paint.
  std::shared_ptr<const render::MeshData> body;
  std::shared_ptr<const render::MeshData> glass;  // panels just over the shell
  // The lamps and the trim (coloured by its vertices) are small: the far loft has none, the
  // near ones serve at every distance.
  std::shared_ptr<const render::MeshData> head_lights, tail_lights;
  std::shared_ptr<const render::MeshData> trim;
};

// The distances at which a car's mid loft takes over from the near one, and the far loft from
// the mid one, metres (from the nearest point of the car's bounds).
inline constexpr float kMidLoftDistance = 10;
inline constexpr float kFarLoftDistance = 40;

CarMeshes loft_car(const CarDesign& design, LoftDetail detail);
// loft_car of design `model`, built once per process.
const CarMeshes& car_meshes(int model, LoftDetail detail);

// The design's cross-section at z, smoothly between its stations (clamped past the ends).
Station section_at(const CarDesign& design, float z);

}  // namespace vehicle
