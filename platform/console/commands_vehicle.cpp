// Driving from a script: a computer driver for the player's car, the on-screen controls and the
// device's tilt.
#include <string>

#include "platform/console/commands.h"
#include "platform/console/literal.h"
#include "platform/engine/world.h"
#include "platform/vehicle/vehicle.h"

namespace console {

Outcome cmd_autopilot(State& st, Scanner& args) {
  std::string_view what = args.word();
  args.expect_end("autopilot on|off");
  if (what != "on" && what != "off")
    throw ScriptError("autopilot needs on or off, not \"" + std::string(what) + "\"");
  vehicle::CarController* car = vehicle::active_player_vehicle(st.world);
  if (!car) throw ScriptError("autopilot: the scene has no player's car");
  auto drivers = car->object().get_components<vehicle::ComputerDriver>();
  if (what == "on") {
    if (drivers.empty()) vehicle::add_computer_driver(car->object());
  } else {
    // Every driver goes, also one the finish line handed the car to.
    for (auto* d : drivers) st.world.destroy(*d);
  }
  return {};
}

Outcome cmd_control(State& st, Scanner& args) {
  using Role = vehicle::TouchControl::Role;
  std::string_view name = args.word();
  std::string_view how = args.word();
  args.expect_end("control NAME down|up");
  static constexpr std::pair<std::string_view, Role> kRoles[] = {{"gas", Role::gas},
                                                                 {"brake", Role::brake},
                                                                 {"left", Role::left},
                                                                 {"right", Role::right},
                                                                 {"boost", Role::boost}};
  const Role* role = nullptr;
  for (const auto& [n, r] : kRoles)
    if (n == name) role = &r;
  if (!role)
    throw ScriptError("control: NAME is gas, brake, left, right or boost, not \"" + std::string(name) + "\"");
  if (how != "down" && how != "up")
    throw ScriptError("control needs down or up, not \"" + std::string(how) + "\"");
  // Held until let go, as a finger on the control would hold it.
  for (auto* c : vehicle::driving_controls(st.world, *role)) c->pressed = how == "down";
  return {};
}

// What a tilt sensor would read, for the tilt steering; in a window the mouse or a gamepad's
// motion sensor replaces it at the next event batch.
Outcome cmd_tilt(State&, Scanner& args) {
  float t = to_float(number_arg(args, "tilt VALUE"));
  args.expect_end("tilt VALUE");
  vehicle::set_tilt(t);
  return {};
}

}  // namespace console
