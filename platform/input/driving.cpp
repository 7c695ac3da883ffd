#include "platform/input/driving.h"

#include "platform/ui/interface.h"
#include "platform/ui/navigation.h"
#include "platform/ui/widgets.h"

namespace input {

namespace {

struct KeyRole {
  std::string_view key;
  Role role;
};
constexpr KeyRole kKeys[] = {
    {"up", Role::gas},    {"w", Role::gas},  {"down", Role::brake},  {"s", Role::brake},
    {"left", Role::left}, {"a", Role::left}, {"right", Role::right}, {"d", Role::right},
};

}  // namespace

bool key_role(std::string_view key, Role* role) {
  for (const auto& k : kKeys)
    if (k.key == key) {
      *role = k.role;
      return true;
    }
  return false;
}

Driving::Driving(engine::World& world) {
  // The interface's focus leaves the arrows to driving while a race's controls are on screen.
  ui::Interface& interface = ui::attach_interface(world);
  interface.navigation().set_focus_keys_taken([](const engine::World& w, const ui::DrawList& list) {
    return !list.modal && w.find_component<vehicle::TouchControl>() != nullptr;
  });
  world.add_hook(engine::Hook::driving, [this](engine::World& w) { apply(w); });
}

void Driving::apply(engine::World& world) {
  const engine::Input& in = world.input();
  ui::Interface& interface = ui::attach_interface(world);
  const ui::DrawList list = ui::draw_list(world);
  std::array<bool, kRoles> want{};
  if (!list.modal) {
    want = gamepad_;
    for (const auto& k : kKeys)
      if (in.key_held(k.key)) want[static_cast<int>(k.role)] = true;
  }
  vehicle::TouchControl* touched = nullptr;
  if (in.pointer_held())
    if (ui::Widget* w = interface.hit(list, in.pointer_position()))
      touched = w->object().get_component<vehicle::TouchControl>();
  if (touched) want[static_cast<int>(touched->role)] = true;

  // Held roles press every control of theirs each frame (a scene loaded meanwhile has new
  // ones); a role is let go once, so a control the game or a script holds stays held.
  for (auto* c : world.find_components<vehicle::TouchControl>()) {
    const int r = static_cast<int>(c->role);
    if (r < 0 || r >= kRoles) continue;
    if (want[r])
      c->pressed = true;
    else if (held_[r])
      c->pressed = false;
  }
  held_ = want;
}

Driving& attach_driving(engine::World& world) {
  return world.service<Driving>();
}

}  // namespace input
