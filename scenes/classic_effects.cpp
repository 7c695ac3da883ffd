// The classic menu's interface effects: the four panels of the menu's states lie side by side
// and the view slides from one to the next, the main panel's buttons slide in, the shop and
// the coin messages pop in, the coin spins and the loading panel has its spinner.
#include <cstdio>
#include <cstdlib>

#include "game/ui_effects/PanelGridView.h"
#include "scenes/classic_pieces.h"
#include "scenes/effects_pieces.h"

namespace scenes {

namespace {

ui::Button& button_of(SceneObject& parent, std::string_view name) {
  SceneObject* o = parent.child(name);
  auto* b = o ? o->get_component<ui::Button>() : nullptr;
  if (!b) {
    std::fprintf(stderr, "scene build: the classic menu has no button \"%.*s\" under %s\n",
                 static_cast<int>(name.size()), name.data(), parent.name().c_str());
    std::abort();
  }
  return *b;
}

}  // namespace

void place_classic_effects(World& w, Main_menu& menu, SceneObject& canvas, SceneObject& loading) {
  // The grid: main panel at the origin, car selection to its right, the chapter choice above
  // that and the level panels above the main panel (where the screen is smaller than full HD
  // these editor places hold for the last two; AllPanels moves the car selection out to 2420).
  SceneObject& main = *menu.pannels[0].get();
  SceneObject& cars = *menu.pannels[1].get();
  SceneObject& chapters = *menu.pannels[2].get();
  SceneObject& levels = *menu.pannels[3].get();
  chapters.get_component<ui::Widget>()->anchored_position = Vec2(2420, 1080);
  levels.get_component<ui::Widget>()->anchored_position = Vec2(0, 1080);
  panel_grid(canvas, &main, &cars, &chapters, &levels);
  auto& view = canvas.add_component<PanelGridView>();
  view.Panels = {&cars, &chapters, &levels};

  // The main panel's buttons come in from the right, where they stand, one after the other.
  float seconds = 0.45f;
  for (const char* name : {"Play", "Shop", "Free Coins", "Garage"}) {
    slide_in(button_of(main, name).object(), ButtonAnimate::right, seconds);
    seconds += 0.1f;
  }

  auto& pop = object(w, "Panel Effects").add_component<PanelAnimate>();
  pop_in_on(button_of(main, "Shop").onClick, pop, *menu.inapp_panel.get());
  // A purchase short of coins shows its message; a successful one leaves it hidden.
  pop_in_on(button_of(cars, "Buy").onClick, pop, *cars.child("Not Enough Coins"));
  SceneObject& shop = *menu.inapp_panel.get();
  SceneObject& shop_message = *shop.child("Not Enough Coins");
  for (auto* c : shop.children())
    if (auto* b = c->get_component<ui::Button>();
        b && (c->name().starts_with("Buy ") || c->name() == "Remove Ads" || c->name() == "Unlock Everything"))
      pop_in_on(b->onClick, pop, shop_message);

  spin(*menu.top_panel.get()->child("Coin Icon"), 180);
  spinner(w, loading, Vec2(0, -140));
}

}  // namespace scenes
