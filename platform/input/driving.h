#pragma once
// Keyboard and gamepad driving. Everything a player does to the car goes through the scene's
// on-screen controls, so the game sees the same thing a touch would do: held keys hold down the
// controls of their role (arrows or WASD for gas, brake, left and right). Holding the pointer on
// a control presses it as well. Buttons that keys press (Space the nitro, Esc the pause) are
// the interface's key shortcuts; while the car can be driven the arrows and Space are the
// car's, not the menu focus's. Behind a pop-up the keys hold nothing.
#include <array>
#include <string_view>

#include "platform/engine/world.h"
#include "platform/vehicle/vehicle.h"

namespace input {

using Role = vehicle::TouchControl::Role;
inline constexpr int kRoles = 5;

// Which role a driving key holds, if any.
bool key_role(std::string_view key, Role* role);

class Driving {
 public:
  explicit Driving(engine::World& world);

  // A gamepad's share of the driving, set by the event layer.
  void set_gamepad(Role role, bool held) { gamepad_[static_cast<int>(role)] = held; }

 private:
  void apply(engine::World& world);

  std::array<bool, kRoles> gamepad_{};
  std::array<bool, kRoles> held_{};  // what this layer last held down
};

// Attaches keyboard and gamepad driving to a world (once), with the interface before it.
Driving& attach_driving(engine::World& world);

}  // namespace input
