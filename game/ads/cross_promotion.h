#pragma once
// The ad manager's way to the classic menu's cross-promotion popup template. The classic
// menu publishes itself with its template; until it does (or while the published one is
// gone with its scene) no popup can be made, as the Overview says of a missing neighbour.
namespace engine {
class World;
}

namespace game::promotion {

// One copy of the cross-promotion popup template of the published classic main menu. False,
// making nothing, when no live classic menu is published or it has no template.
bool make_menu_popup(engine::World& world);

}  // namespace game::promotion
