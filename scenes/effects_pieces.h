#pragma once
// The interface effects, for the scenes that want their menus to feel alive: buttons that
// slide in, panels that pop, spinning objects, arrows that run along a track, the garage's
// panel grid and a swipe carousel.
#include <string>

#include "game/ui_effects/AllPanels.h"
#include "game/ui_effects/ButtonAnimate.h"
#include "game/ui_effects/PanelAnimate.h"
#include "game/ui_effects/Rotator.h"
#include "game/ui_effects/animatedArrow.h"
#include "game/ui_effects/rotate.h"
#include "game/ui_effects/swipeMenu.h"
#include "scenes/kit.h"

namespace scenes {

// `element` slides in from `from` when it is first shown (at the end of the scene's build if
// it is active then), ending at its place plus `offset`.
ButtonAnimate& slide_in(SceneObject& element, ButtonAnimate::Direction from, float seconds = 0.5f,
                        Vec3 offset = Vec3(0));

// Binds `event` (a button's onClick, say) to pop `panel` in through `animate`.
void pop_in_on(engine::Event& event, PanelAnimate& animate, SceneObject& panel);

// `target` spins about its local axes, `direction` × `speed` degrees a second.
Rotator& spin(SceneObject& target, float speed, Vec3 direction = Vec3(0, 1, 0));
// `target` turns about its local z axis, driven from `host` (anticlockwise unless `check`).
rotate& turn(SceneObject& host, SceneObject& target, float speed, bool check);

// A loading spinner on `overlay`: a cross of two bars at `at`, turned clockwise by a `rotate`
// on the overlay, so it turns while the overlay is shown.
rotate& spinner(World& w, SceneObject& overlay, Vec2 at, float size = 110,
                engine::Color color = {0.95f, 0.6f, 0.1f, 1});

// A strip of arrow markings on the road, its texture running along it: `length` by `width`,
// centred at `at`, heading `heading` degrees about y.
SceneObject& track_arrows(World& w, SceneObject* parent, Vec3 at, float heading, float length = 12,
                          float width = 3);

// The garage's side-by-side panel grid, laid out once the scene starts.
AllPanels& panel_grid(SceneObject& host, SceneObject* main, SceneObject* car, SceneObject* chap,
                      SceneObject* level);

// A swipe carousel: `items` is the list (put the items under it as children, spaced
// `spacing` apart from x = 0), scrolled by `scrollbar` along the bottom of `parent`. The
// list follows the scrollbar as a scroll view would, whatever its number of items.
struct SwipeList {
  swipeMenu* menu = nullptr;
  SceneObject* items = nullptr;
  ui::Scrollbar* scrollbar = nullptr;
};
SwipeList build_swipe_list(World& w, SceneObject& parent, std::string name, float spacing, bool level_list,
                           float max_time = 0.3f, float min_swipe_dist = 80);

}  // namespace scenes
