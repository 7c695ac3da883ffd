// The classic menu: a showroom with two cameras and two light sets, the top bar, the name
// panel of the first run, four panels by menu state (0 main, 1 car selection, 2 chapter
// choice, 3 the chapters' level panels), the shop overlay and a loading overlay.
#include "game/classic_menu/Mod_selection.h"
#include "game/classic_menu/SELECTION_CHECKER.h"
#include "game/classic_menu/SceneLink.h"
#include "game/classic_menu/player_name.h"
#include "platform/ads/banner_space.h"
#include "scenes/ads_pieces.h"
#include "scenes/classic_layout.h"
#include "scenes/classic_pieces.h"
#include "scenes/menu_music.h"
#include "scenes/menu_scenes.h"
#include "scenes/online_pieces.h"

namespace scenes {

namespace {

using engine::Value;
namespace layout = classic_layout;

ui::Slider& slider(World& w, SceneObject& parent, std::string name, float y, float start) {
  auto& o = object(w, std::move(name), &parent);
  auto& s = o.add_component<ui::Slider>();
  s.anchored_position = Vec2(layout::main_panel::slider_x, y);
  s.size = layout::main_panel::slider_size;
  s.color = {0.95f, 0.6f, 0.1f, 1};
  s.value = start;
  return s;
}

// A slider's change calls a no-argument operation that reads the slider itself.
void on_change(ui::Slider& s, Main_menu& menu, void (Main_menu::*op)(), std::string label) {
  s.onValueChanged.bind(menu, std::move(label), [&menu, op](float) { (menu.*op)(); });
}

// The rivals, the sound and music volumes and the steering, a row each.
void build_settings_rows(World& w, SceneObject& p, Main_menu& menu, audio::SoundSource& click) {
  namespace at = layout::main_panel;
  build_classic_difficulty(w, p, click, at::rivals_y);
  label(w, p, "Sound Label", "SOUND", at::row_caption(at::sound_y));
  menu.soundslider = &slider(w, p, "Sound Slider", at::sound_y, 1);
  on_change(*menu.soundslider, menu, &Main_menu::sound, "Main_menu.sound");
  label(w, p, "Music Label", "MUSIC", at::row_caption(at::music_y));
  menu.musicslider = &slider(w, p, "Music Slider", at::music_y, 1);
  on_change(*menu.musicslider, menu, &Main_menu::music, "Main_menu.music");
  label(w, p, "Controls Label", "STEERING", at::row_caption(at::steering_y));
  auto& tilt = button(w, p, "Tilt", "TILT", at::row_choice(0, at::steering_y));
  bind(tilt.onClick, menu, "controles", {Value::integer(1)});
  auto& touch = button(w, p, "Buttons", "BUTTONS", at::row_choice(1, at::steering_y));
  bind(touch.onClick, menu, "controles", {Value::integer(0)});
  for (auto* b : {&tilt, &touch}) click_sound(*b, click);
}

void build_main_panel(World& w, SceneObject& p, Main_menu& menu, SceneLink& garage,
                      audio::SoundSource& click) {
  namespace at = layout::main_panel;
  label(w, p, "Title", "CITY RACER CLASSIC", at::title);
  auto& welcome = p.add_component<player_name>();
  welcome.txt = &label(w, p, "Player Name", "", at::player_name);

  auto& play = button(w, p, "Play", "PLAY", at::play);
  bind(play.onClick, menu, "carselection");
  bind(play.onClick, menu, "setatate", {Value::integer(1)});
  auto& shop = button(w, p, "Shop", "SHOP", at::shop);
  bind(shop.onClick, menu, "shop");
  auto& coins = button(w, p, "Free Coins", "FREE COINS +2000", at::free_coins);
  bind(coins.onClick, menu, "Showrewardedvideo");
  auto& to_garage = button(w, p, "Garage", "GARAGE", at::garage);
  bind(to_garage.onClick, garage, "Load");
  for (auto* b : {&play, &shop, &coins, &to_garage}) click_sound(*b, click);
  build_settings_rows(w, p, menu, click);
}

void build_chapter_choice(World& w, SceneObject& p, Mod_selection& chooser, audio::SoundSource& click) {
  namespace at = layout::chapter_choice;
  label(w, p, "Title", "CHOOSE A CHAPTER", at::title);
  auto& one = button(w, p, "Chapter 1", "CHAPTER 1\nCOUNTRYSIDE", at::chapter1);
  bind(one.onClick, chooser, "setmod", {Value::integer(0)});
  auto& two = button(w, p, "Chapter 2", "CHAPTER 2\nHILLS", at::chapter2);
  bind(two.onClick, chooser, "setmod", {Value::integer(1)});
  for (auto* b : {&one, &two}) click_sound(*b, click);
  label(w, p, "Info", "FIVE LEVELS A CHAPTER: WIN ONE TO OPEN THE NEXT", at::info);
}

// The menu itself, with its light sets and icons, and its click and music.
Main_menu& place_menu(World& w) {
  auto& menu = object(w, "Main Menu").add_component<Main_menu>();
  menu.l1_col = {"Showroom Lightmap", {1.0f, 0.92f, 0.8f, 1}, 1.25f};
  menu.l2_col = {"Menu Lightmap", {0.75f, 0.82f, 1.0f, 1}, 0.8f};
  menu.old = "exit_icon";
  menu.new_ = "back_icon";
  auto& sounds = object(w, "Menu Sounds");
  menu.sound_ = &sound(w, sounds, "Click Sound", "click");
  auto& music = sound(w, sounds, "Menu Music", "menu_music");
  music.loop = true;
  music.playOnAwake = true;
  menu.music_ = &music;
  return menu;
}

// First run: the name, above everything.
void build_name_panel(World& w, SceneObject& overlay, Main_menu& menu) {
  namespace at = layout::name_panel;
  auto& name_panel = panel(w, overlay, "Name Panel", false);
  name_panel.get_component<ui::Image>()->color = {0.03f, 0.04f, 0.08f, 0.97f};
  label(w, name_panel, "Title", "ENTER YOUR NAME", at::title);
  auto& field = object(w, "Name", &name_panel).add_component<ui::InputField>();
  field.size = at::field_size;
  field.characterLimit = 16;
  field.color = {0.9f, 0.9f, 0.95f, 1};
  menu.user = &field;
  auto& ok = button(w, name_panel, "OK", "OK", at::ok);
  bind(ok.onClick, menu, "setusername");
  field.submitButton = &ok;
  click_sound(ok, *menu.sound_);
  menu.iput_panel = &name_panel;
  popup(name_panel, 0);
}

// The loading overlay (made after the name panel, it covers it) and the link to the garage
// that shows it.
SceneLink& build_loading(World& w, SceneObject& overlay) {
  auto& loading = panel(w, overlay, "Loading Panel", false);
  loading.get_component<ui::Image>()->color = {0, 0, 0, 1};
  label(w, loading, "Text", "LOADING...", layout::loading_text);
  auto& garage = object(w, "Garage Link").add_component<SceneLink>();
  garage.scene = "Garage";
  garage.loading = &loading;
  popup(loading, 0);
  return garage;
}

// The panels by state, each full screen and see-through so the showroom shows behind, and
// what each holds.
void build_state_panels(World& w, SceneObject& ui_canvas, Main_menu& menu, const Showroom& room,
                        SceneLink& garage) {
  auto& click = *menu.sound_;
  const char* kPanels[4] = {"Main Panel", "Car Selection Panel", "Chapter Panel", "Level Panel"};
  for (int i = 0; i < 4; ++i) {
    auto& p = panel(w, ui_canvas, kPanels[i], i == 0);
    p.get_component<ui::Image>()->color = {0, 0, 0.02f, i >= 2 ? 0.45f : 0.0f};
    menu.pannels.push_back(&p);
  }
  menu.main_menu_pannel = menu.pannels[0].get();
  build_main_panel(w, *menu.pannels[0], menu, garage, click);
  build_car_selection_panel(w, *menu.pannels[1], room, menu, click);

  auto& chooser = object(w, "Chapter Choice").add_component<Mod_selection>();
  chooser.obj = &menu;
  build_chapter_choice(w, *menu.pannels[2], chooser, click);
  ChapterPanels chapters = build_chapter_panels(w, *menu.pannels[3], *garage.loading, click);
  menu.ob1 = chapters.chapter1;
  menu.ob2 = chapters.chapter2;
  chooser.levelselectionforchapter1 = &chapters.chapter1->object();
  chooser.levelselectionforchapter2 = &chapters.chapter2->object();
  auto& checker = object(w, "Selection Checker").add_component<SELECTION_CHECKER>();
  checker.levelselectionforchapter1 = chooser.levelselectionforchapter1;
  checker.levelselectionforchapter2 = chooser.levelselectionforchapter2;
}

// Top bar: balance and name, once a name exists. Back and exit share its corner; the icon on
// them shows which one is live.
void build_top_bar(World& w, SceneObject& ui_canvas, Main_menu& menu) {
  namespace at = layout::top_bar;
  auto& top = panel(w, ui_canvas, "Top Bar", false, at::bar);
  auto& coin_icon = object(w, "Coin Icon", &top).add_component<ui::Image>();
  coin_icon.sprite = "coin";
  coin_icon.color = {1, 0.8f, 0.15f, 1};
  coin_icon.size = at::coin_icon.size;
  coin_icon.anchored_position = at::coin_icon.at;
  coin_icon.raycast_target = false;
  menu.coin_txt = &label(w, top, "Coins", "0", at::coins);
  menu.usertxt = &label(w, top, "Name", "", at::name);
  menu.info_text = &label(w, top, "Info", "", at::info);
  menu.top_panel = &top;

  auto& back = button(w, ui_canvas, "Back", "BACK", at::back_or_exit);
  bind(back.onClick, menu, "back__");
  back.object().set_active(false);
  menu.back = &back.object();
  auto& quit = button(w, ui_canvas, "Exit", "EXIT", at::back_or_exit);
  bind(quit.onClick, menu, "exit_");
  menu.exit = &quit.object();
  for (auto* b : {&back, &quit}) {
    click_sound(*b, *menu.sound_);
    key_shortcut(*b);  // only one of them is shown at a time
  }
  auto& icon = object(w, "Back Exit Icon", &ui_canvas).add_component<ui::Image>();
  icon.sprite = menu.old;
  icon.size = at::back_exit_icon.size;
  icon.color = {0.35f, 0.15f, 0.02f, 1};
  icon.anchored_position = at::back_exit_icon.at;
  icon.raycast_target = false;
  menu.img = &icon;
}

}  // namespace

void build_classic_menu(World& w) {
  // Placed first, so that it is set up and published before the menu asks for the banner.
  place_ad_manager(w);
  quiet_garage_music();
  auto& menu = place_menu(w);

  Showroom room = build_classic_showroom(w);
  menu.main_menu_car = room.main_car;
  menu.car_for_selection = room.selection_cars;
  menu.cam1 = room.showroom_camera;
  menu.cam2 = room.menu_camera;

  auto& ui_canvas = canvas(w, "Canvas", 0);
  // While the banner shows, the top bar (exit, balance, name) and the panels lie below it.
  ui_canvas.add_component<ads::BannerSpace>();
  auto& overlay = canvas(w, "Overlay Canvas", 10);
  build_name_panel(w, overlay, menu);
  auto& garage = build_loading(w, overlay);
  build_state_panels(w, ui_canvas, menu, room, garage);
  build_top_bar(w, ui_canvas, menu);

  // The shop overlays whichever panel is current.
  auto& shop = panel(w, ui_canvas, "Shop Panel", false, layout::coin_shop::panel);
  shop.get_component<ui::Image>()->color = {0.04f, 0.05f, 0.09f, 0.95f};
  build_coin_shop(w, shop, menu, *menu.sound_);
  menu.inapp_panel = &shop;

  // Made when the cross-promotion permits it: by the menu at start, or by the ad manager.
  menu.crosspromo__ = {"CrossPromo",
                       [](World& world) -> SceneObject& { return build_cross_promo_popup(world); }};

  place_classic_effects(w, menu, ui_canvas, *garage.loading);
}

}  // namespace scenes
