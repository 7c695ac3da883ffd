#pragma once
// The ad manager's way to the classic menu's cross-promotion popup template: the one of the
// live classic menu, or once that menu has gone with its scene, the one it recorded when it
// started. Before any classic menu has started in this process there is none.
namespace engine {
class World;
}

namespace game::promotion {

// One copy of the classic main menu's cross-promotion popup template. False, making nothing,
// when no classic menu has started in this process or its template is empty.
bool make_menu_popup(engine::World& world);

}  // namespace game::promotion
