#pragma once
// The six cars every scene shows (the garage's showroom, the classic menu, the races), with
// their prices and factory top speeds, what the garage sells for them (paint and rims), and the
// computer cars they race.
// A scene builds car i from kCars[i] through car_spec, so a car looks and drives the same
// wherever it stands.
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

namespace scenes::catalogue {

struct CarModel {
  // Who the car is: the player's saved set-up is kept under it, so it never changes.
  const char* id;
  const char* name;     // shown in the showroom
  const char* title;    // on the classic menu's buttons and on the car's body
  int price;            // coins in the garage; 0 is free
  int classic_price;    // coins on the classic menu, which pays less per race
  float factory_power;  // top speed, km/h
  engine::Color paint;  // factory colour
  // The object name its set-up was saved under before cars had ids, moved under the id once.
  const char* former_name;
};

// Car i of every scene (the showroom's, the race's, the classic menu's) is car i here.
inline const std::array<CarModel, 6> kCars = {{
    {"street-racer", "STREET RACER", "Street Racer", 0, 0, 150, {0.85f, 0.1f, 0.1f, 1}, "Player Car 1"},
    {"coupe", "COUPE", "Coupe", 500, 1500, 160, {0.1f, 0.35f, 0.9f, 1}, "Player Car 2"},
    {"muscle", "MUSCLE", "Muscle", 4000, 3000, 170, {0.95f, 0.75f, 0.1f, 1}, "Player Car 3"},
    {"rally", "RALLY", "Rally", 9000, 6000, 180, {0.1f, 0.7f, 0.3f, 1}, "Player Car 4"},
    {"supercar", "SUPERCAR", "Supercar", 18000, 12000, 190, {0.9f, 0.45f, 0.1f, 1}, "Player Car 5"},
    {"hypercar", "HYPERCAR", "Hypercar", 35000, 25000, 200, {0.6f, 0.1f, 0.8f, 1}, "Player Car 6"},
}};

// The computer cars' names, rival 1 to 3 of every race, as the HUD, the standings and the
// result tables show them.
inline constexpr const char* kRivalNames[3] = {"Viper", "Blaze", "Ghost"};

inline const CarModel& car(int i) {
  return kCars[static_cast<std::size_t>(i) % kCars.size()];
}

// Gives a car built for catalogue car i its identity, which keeps the player's set-up with it
// from the garage to the races whatever each scene calls its object.
inline void identify(vehicle::CarSpec& design, int i) {
  design.catalogue_id = car(i).id;
  design.former_name = car(i).former_name;
}

// The name the garage and the races give car i's object.
inline const char* car_object_name(int i) {
  static const char* names[6] = {"Player Car 1", "Player Car 2", "Player Car 3",
                                 "Player Car 4", "Player Car 5", "Player Car 6"};
  return names[static_cast<std::size_t>(i) % kCars.size()];
}

// Car i as the vehicle package builds it: identity, body style, paint and factory top speed.
// The scene names the object and sets how it is used (tags, layer, player or display).
inline vehicle::CarSpec car_spec(int i) {
  vehicle::CarSpec design;
  identify(design, i);
  design.paint = car(i).paint;
  design.top_speed = car(i).factory_power;
  design.model = i;
  return design;
}

// The prices of the cars in catalogue order, for the scenes' shops.
inline std::vector<int> classic_prices() {
  std::vector<int> prices;
  for (const auto& model : kCars) prices.push_back(model.classic_price);
  return prices;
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

}  // namespace scenes::catalogue
