// The garage's interface effects, placed over the finished panels: the menu's buttons slide in
// when the garage opens and the showroom's the first time it does, the panels that open over
// the menu pop in, the coins spin and the loading screens have their spinners.
#include "game/garage/CoinReward.h"
#include "scenes/effects_pieces.h"
#include "scenes/garage_parts.h"

namespace scenes::garage_scene {

namespace {

SceneObject& child(SceneObject& parent, std::initializer_list<std::string_view> path) {
  SceneObject* o = &parent;
  for (std::string_view name : path) {
    o = o->child(name);
    if (!o) {
      std::fprintf(stderr, "scene build: the garage has no \"%.*s\" under %s\n",
                   static_cast<int>(name.size()), name.data(), parent.name().c_str());
      std::abort();
    }
  }
  return *o;
}

ui::Button& button_at(SceneObject& parent, std::initializer_list<std::string_view> path) {
  return *child(parent, path).get_component<ui::Button>();
}

void slide_in_menus(Garage& g) {
  SceneObject& main = *g.cm.Mainpanel;
  // The column from the left, one after the other; the daily reward from the right.
  float seconds = 0.45f;
  for (const char* name : {"Play", "Settings", "Classic Menu"}) {
    slide_in(child(main, {name}), ButtonAnimate::left, seconds);
    seconds += 0.1f;
  }
  slide_in(child(main, {"More Games"}), ButtonAnimate::bottom, seconds);
  slide_in(child(main, {"Rate"}), ButtonAnimate::bottom, seconds + 0.1f);
  slide_in(child(main, {"Daily Reward"}), ButtonAnimate::right, 0.6f);

  // The showroom's arrows come in from their sides and the select button rises. The
  // modification column's elements do not slide in: ModificationShow moves them by a step
  // from where they are, and must find them at rest.
  SceneObject& room = *g.cm.CarSelectionpanel;
  slide_in(child(room, {"Previous"}), ButtonAnimate::left, 0.45f);
  slide_in(child(room, {"Next"}), ButtonAnimate::right, 0.45f);
  slide_in(child(room, {"Select"}), ButtonAnimate::bottom, 0.5f);
}

void pop_in_panels(Garage& g) {
  CanvasManager& cm = g.cm;
  auto& pop = object(g.w, "Panel Effects").add_component<PanelAnimate>();
  pop_in_on(main_button(g, "Settings").onClick, pop, child(*cm.SettingPanel, {"Box"}));
  pop_in_on(main_button(g, "Daily Reward").onClick, pop, *cm.DailyRewardPanel);
  // The exit prompt comes up from the back button on the bare main panel; on other panels the
  // pop has nothing shown to move.
  pop_in_on(button_at(*g.canvas, {"Top Bar", "Back Button"}).onClick, pop, *cm.ExitPanel);
  pop_in_on(button_at(*cm.BuyPanel, {"Buy"}).onClick, pop, *cm.NoenoughCoins);
  // What a gift or a calendar day pays shows in the reward panel.
  if (auto* reward = g.w.find_component<CoinReward>(); reward && reward->panel) {
    SceneObject& gifts = child(*cm.Mainpanel, {"Timed Gifts"});
    for (const char* gift : {"Daily Gift", "Daily Reward", "Gold Gift"})
      pop_in_on(button_at(gifts, {gift}).onClick, pop, *reward->panel);
    for (int day = 1; day <= 7; ++day)
      pop_in_on(button_at(*cm.DailyRewardPanel, {"Day " + std::to_string(day), "Claim"}).onClick, pop,
                *reward->panel);
  }
}

void spin_coins_and_spinners(Garage& g) {
  // The coins turn about their upright axis like a coin spun on a table.
  spin(child(*g.canvas, {"Top Bar", "Coin Icon"}), 180);
  spin(child(*g.cm.BuyPanel, {"Coin Icon"}), 180);
  spinner(g.w, *g.cm.Mineloading, Vec2(0, -140));
  spinner(g.w, *g.cm.Loading->screen, Vec2(0, -240), 90);
}

}  // namespace

void place_effects(Garage& g) {
  slide_in_menus(g);
  pop_in_panels(g);
  spin_coins_and_spinners(g);
}

}  // namespace scenes::garage_scene
