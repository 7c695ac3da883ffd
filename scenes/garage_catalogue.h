#pragma once
// What the garage sells: the six cars with their prices and factory top speeds, the paint
// colours and the rims. The race scenes use the same catalogue to show what was bought.
//
// The economy: a won race pays 500 coins (1,500 with the double reward), the first garage
// visit grants 500, the timed gifts and the calendar add a few hundred a day. The first car is
// free and the grant buys the second; each further car costs about twice the one before. An
// engine level costs 30 coins per km/h of the new top speed and a suspension or camber set-up
// 10 coins per km/h, so the first set-up comes after two wins and an engine stage after four.
#include <array>
#include <vector>

#include "platform/engine/math.h"
#include "platform/vehicle/vehicle.h"

namespace scenes::garage_catalogue {

struct CarModel {
  // Who the car is: the player's saved set-up is kept under it, so it never changes.
  const char* id;
  const char* name;     // shown in the showroom
  int price;            // coins; 0 is free
  float factory_power;  // top speed, km/h
  engine::Color paint;  // factory colour
  // The object name its set-up was saved under before cars had ids, moved under the id once.
  const char* former_name;
};

// Car i of every scene (the showroom's, the race's, the classic menu's) is car i here.
inline const std::array<CarModel, 6> kCars = {{
    {"street-racer", "STREET RACER", 0, 150, {0.85f, 0.1f, 0.1f, 1}, "Player Car 1"},
    {"coupe", "COUPE", 500, 160, {0.1f, 0.35f, 0.9f, 1}, "Player Car 2"},
    {"muscle", "MUSCLE", 4000, 170, {0.95f, 0.75f, 0.1f, 1}, "Player Car 3"},
    {"rally", "RALLY", 9000, 180, {0.1f, 0.7f, 0.3f, 1}, "Player Car 4"},
    {"supercar", "SUPERCAR", 18000, 190, {0.9f, 0.45f, 0.1f, 1}, "Player Car 5"},
    {"hypercar", "HYPERCAR", 35000, 200, {0.6f, 0.1f, 0.8f, 1}, "Player Car 6"},
}};

// Gives a car built for catalogue car i its identity, which keeps the player's set-up with it
// from the garage to the races whatever each scene calls its object.
inline void identify(vehicle::CarSpec& design, int i) {
  const CarModel& model = kCars[static_cast<std::size_t>(i) % kCars.size()];
  design.catalogue_id = model.id;
  design.former_name = model.former_name;
}

inline const char* car_object_name(int i) {
  static const char* names[6] = {"Player Car 1", "Player Car 2", "Player Car 3",
                                 "Player Car 4", "Player Car 5", "Player Car 6"};
  return names[i];
}

inline constexpr int kPaintPrice = 750;
inline const std::vector<engine::Color> kPaintColors = {
    {0.85f, 0.08f, 0.08f, 1},  // race red
    {0.05f, 0.05f, 0.06f, 1},  // midnight black
    {0.95f, 0.95f, 0.97f, 1},  // pearl white
    {0.1f, 0.3f, 0.95f, 1},    // electric blue
    {0.1f, 0.75f, 0.3f, 1},    // racing green
    {1.0f, 0.78f, 0.05f, 1},   // sunburst yellow
    {1.0f, 0.45f, 0.05f, 1},   // blaze orange
    {0.6f, 0.15f, 0.85f, 1},   // royal purple
};

// One price per wheel model of the vehicle package, in its order; the standard rim is free.
inline const std::vector<int> kRimPrices = {0, 1200, 2000, 2500, 3500, 5000};

// Engine levels offered, in percent above the factory power.
inline constexpr std::array<int, 4> kEngineLevels = {5, 10, 15, 20};

}  // namespace scenes::garage_catalogue
