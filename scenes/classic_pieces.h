#pragma once
// The pieces of the classic menu scene: the showroom the menu's cameras look at, the car
// selection panel, the chapter level panels and the coin shop.
#include <vector>

#include "game/classic_menu/Main_menu.h"
#include "game/classic_menu/car_purchase_by_coin.h"
#include "game/classic_menu/car_selection.h"
#include "game/classic_menu/level_chap1.h"
#include "game/classic_menu/level_chap2.h"
#include "scenes/kit.h"

namespace scenes {

// Plays the menu's click sound on every press of `b`.
void click_sound(ui::Button& b, audio::SoundSource& click);

struct Showroom {
  SceneObject* main_car = nullptr;        // the car on the main panel
  SceneObject* selection_cars = nullptr;  // the six cars of the selection panel, one shown
  std::vector<SceneObject*> cars;
  SceneObject* menu_camera = nullptr;      // main panel
  SceneObject* showroom_camera = nullptr;  // every other panel
};
Showroom build_classic_showroom(World& w);

// Panel 1: the six cars, their price, buy and continue.
car_selection& build_car_selection_panel(World& w, SceneObject& panel, const Showroom& room, Main_menu& menu,
                                         audio::SoundSource& click);

// Panel 3: one level panel per chapter, each loading its race scene behind `loading`.
struct ChapterPanels {
  level_chap1* chapter1 = nullptr;
  level_chap2* chapter2 = nullptr;
};
ChapterPanels build_chapter_panels(World& w, SceneObject& panel, SceneObject& loading,
                                   audio::SoundSource& click);

// The shop overlay with the coin shop.
car_purchase_by_coin& build_coin_shop(World& w, SceneObject& shop, Main_menu& menu,
                                      audio::SoundSource& click);

// The rivals' difficulty: a row at height `y` of the main panel.
void build_classic_difficulty(World& w, SceneObject& panel, audio::SoundSource& click, float y);

// The interface effects over the finished menu (last): the panel grid and its view, the
// sliding buttons, the pop-ins, the spinning coin and the loading spinner.
void place_classic_effects(World& w, Main_menu& menu, SceneObject& canvas, SceneObject& loading);

}  // namespace scenes
