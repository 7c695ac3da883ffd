/*
 * Builds the pieces of the classic menu: the showroom with its cars and cameras, the car selection
 * panel, the two level panels and the coin shop. The builders create objects in the world, bind
 * each button to an operation by its name, and store pointers in the components that later show,
 * hide or update them. The showroom has to be built before the car selection, which takes its cars
 * from the returned Showroom. Lists about cars share the catalogue's order, and lists about levels
 * share the level's index, so one integer bound to a button picks the matching entry everywhere.
 */
#include "scenes/classic_pieces.h"

#include <string>

#include "platform/engine/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/catalogue.h"
#include "scenes/classic_layout.h"

namespace scenes {

namespace {

using engine::Value;

SceneObject& box(World& w, std::string name, SceneObject* parent, Vec3 at, Vec3 scale, engine::Color color) {
  auto& o = object(w, std::move(name), parent, at);
  o.set_local_scale(scale);
  auto& r = o.add_component<render::MeshRenderer>();
  r.shape = render::Shape::box;
  r.color = color;
  return o;
}

// A showroom car: frozen on its stand, never driven.
SceneObject& display_car(World& w, int index, std::string name, SceneObject* parent) {
  // car_spec fills in identity, paint and model but leaves the object's name to the scene, so it
  // is set here before the build.
  vehicle::CarSpec design = catalogue::car_spec(index);
  design.name = std::move(name);
  auto& car = vehicle::build_car(w, design, parent);
  vehicle::set_kinematic(car, true);
  object(w, catalogue::car(index).title, car.child("Body"));
  return car;
}

// A flat picture on a widget that the pointer passes through to the control below.
ui::Image& decoration(World& w, SceneObject& parent, std::string name, engine::Color color, Vec2 size,
                      Vec2 at = Vec2(0)) {
  auto& img = object(w, std::move(name), &parent).add_component<ui::Image>();
  img.size = size;
  img.anchored_position = at;
  img.color = color;
  img.raycast_target = false;
  return img;
}

// Builds the message hidden and returns it for its panel's component to keep. The menu's effects
// also look it up as a child called "Not Enough Coins" and use the result unchecked, so both
// callers have to keep that name.
SceneObject& message_popup(World& w, SceneObject& parent, std::string name, audio::SoundSource& click) {
  namespace at = classic_layout::message_popup;
  auto& popup = panel(w, parent, std::move(name), false, at::panel);
  popup.get_component<ui::Image>()->color = {0.12f, 0.02f, 0.02f, 0.96f};
  label(w, popup, "Text", "NOT ENOUGH COINS", at::text);
  auto& ok = button(w, popup, "OK", "OK", at::ok);
  bind(ok.onClick, popup, "SetActive", {Value::boolean(false)});
  click_sound(ok, click);
  // The qualifier is needed: the local variable popup hides the function of the same name.
  scenes::popup(popup);
  key_shortcut(ok);
  return popup;
}

}  // namespace

// Adds to whatever the button already calls; it replaces nothing, so a button can have several
// operations and the sound.
void click_sound(ui::Button& b, audio::SoundSource& click) {
  bind(b.onClick, click, "Play");
}

// The main menu car and the selection cars stand on the same spot, and two cameras look at it.
// Everything belonging to the selection starts switched off, so the scene opens on the main
// panel's view.
Showroom build_classic_showroom(World& w) {
  Showroom room;
  auto& sun = object(w, "Directional Light", nullptr, Vec3(0, 20, 0));
  sun.set_local_rotation(engine::quat_from_euler(Vec3(50, -30, 0)));
  sun.add_component<render::Light>();

  auto& stage = object(w, "Showroom");
  box(w, "Floor", &stage, Vec3(0, -0.05f, 0), Vec3(60, 0.1f, 60), {0.22f, 0.23f, 0.26f, 1});
  // Centred at 0.05 and 0.1 high, its top is at 0.1, which is the height the cars are placed at.
  box(w, "Turntable", &stage, Vec3(0, 0.05f, 0), Vec3(7, 0.1f, 7), {0.75f, 0.75f, 0.8f, 1});
  box(w, "Back Wall", &stage, Vec3(0, 6, 14), Vec3(60, 12, 0.5f), {0.1f, 0.12f, 0.2f, 1});
  for (int i = 0; i < 4; ++i)
    box(w, "Pillar " + std::to_string(i + 1), &stage, Vec3(-15.0f + 10.0f * static_cast<float>(i), 4, 12),
        Vec3(1, 8, 1), {0.9f, 0.3f, 0.5f, 1});

  room.main_car = &display_car(w, 0, "Main Menu Car", nullptr);
  room.main_car->set_local_position(Vec3(0, 0.1f, 0));
  room.main_car->set_local_rotation(engine::quat_from_euler(Vec3(0, 210, 0)));

  room.selection_cars = &object(w, "Selection Cars", nullptr, Vec3(0, 0.1f, 0));
  // Turning the parent turns all six cars alike, so each keeps its own local place at the origin.
  room.selection_cars->set_local_rotation(engine::quat_from_euler(Vec3(0, 150, 0)));
  // A car's place in room.cars is its catalogue index. The selection's prices and buttons count on
  // that order.
  for (int i = 0; i < 6; ++i) {
    auto& car = display_car(w, i, "Car " + std::to_string(i + 1), room.selection_cars);
    // Only car 0 is on beneath the parent, so switching the parent on shows one car and not six
    // inside each other.
    car.set_active(i == 0);
    room.cars.push_back(&car);
  }
  // Off at the start because the main menu car occupies the same spot.
  room.selection_cars->set_active(false);

  // The main panel sees the car from afar, beside the buttons; the other panels come closer.
  auto& menu_cam = object(w, "Menu Camera", nullptr, Vec3(-3, 3, -10));
  // From (-3, 3, -10) this direction reaches (3, 0.8, 0), so the view is centred to the right of
  // the car. The car appears left of centre, clear of the buttons on the right. The look-at
  // function needs a unit vector, hence the normalize.
  menu_cam.set_local_rotation(glm::quatLookAtLH(glm::normalize(Vec3(6, -2.2f, 10)), Vec3(0, 1, 0)));
  menu_cam.add_component<render::Camera>().fieldOfView = 50;
  room.menu_camera = &menu_cam;
  auto& showroom_cam = object(w, "Showroom Camera", nullptr, Vec3(0, 2.8f, -9.5f));
  // From (0, 2.8, -9.5) this reaches (0, 0.6, 0), which puts the car in the middle of the view.
  showroom_cam.set_local_rotation(glm::quatLookAtLH(glm::normalize(Vec3(0, -2.2f, 9.5f)), Vec3(0, 1, 0)));
  showroom_cam.add_component<render::Camera>().fieldOfView = 45;
  showroom_cam.set_active(false);
  room.showroom_camera = &showroom_cam;
  return room;
}

// Needs room.cars already filled. Cars, prices and the integers bound to the buttons run in
// parallel, so a change to one order must be made in all three.
car_selection& build_car_selection_panel(World& w, SceneObject& p, const Showroom& room, Main_menu& menu,
                                         audio::SoundSource& click) {
  namespace at = classic_layout::car_selection;
  label(w, p, "Title", "CHOOSE YOUR CAR", at::title);
  auto& sel = p.add_component<car_selection>();
  for (auto* car : room.cars) sel.cars.push_back(car);
  // Car 0 is always owned.
  sel.prices = catalogue::classic_prices();
  for (int i = 0; i < 6; ++i) {
    // Names count from 1 and indices from 0: "Car 1" selects car 0.
    auto& b = button(w, p, std::string("Car ") + std::to_string(i + 1), catalogue::car(i).title, at::car(i));
    bind(b.onClick, sel, "selectcar", {Value::integer(i)});
    click_sound(b, click);
  }
  label(w, p, "Price Caption", "PRICE", at::price_caption);
  auto& price_label = label(w, p, "Price", "", at::price);
  sel.price = &price_label;
  // The menu's effects find this button by the name "Buy" and abort the scene build if it is
  // missing.
  auto& buy = button(w, p, "Buy", "BUY", at::buy);
  bind(buy.onClick, sel, "buycar");
  // The selection's own coin display is the garage's; here the menu's top bar shows the balance.
  bind(buy.onClick, menu, "showcoin");
  click_sound(buy, click);
  // Buy and Continue occupy the same rectangle, so one of them has to be hidden. Car 0 is owned
  // from the start, so Continue is the one showing.
  buy.object().set_active(false);
  sel.buybutton = &buy.object();
  auto& go = button(w, p, "Continue", "CONTINUE", at::next);
  bind(go.onClick, menu, "setatate", {Value::integer(2)});
  click_sound(go, click);
  sel.conti = &go.object();
  sel.pop = &message_popup(w, p, "Not Enough Coins", click);
  // No garage in this scene: `obj` stays empty and tells no one.
  return sel;
}

namespace {

// Serves both chapter types, which therefore need the same field names and the same selectlevel
// and loadscene operations. Entry i of border, levels, white and pink all belong to level i.
template <class Chapter>
Chapter& chapter_panel(World& w, SceneObject& parent, std::string name, std::string title, std::string scene,
                       SceneObject& loading, audio::SoundSource& click) {
  namespace at = classic_layout::chapter_levels;
  auto& p = object(w, std::move(name), &parent);
  label(w, p, "Title", std::move(title), at::title);
  auto& chapter = p.add_component<Chapter>();
  chapter.scene = std::move(scene);
  chapter.loading_pannel = &loading;
  for (int i = 0; i < 5; ++i) {
    const Vec2 where = at::level(i);
    // Made before the button so that it lies behind it. At 284 x 204 against 260 x 180 it shows as
    // a rim 12 wide on every side.
    auto& frame = decoration(w, p, "Border " + std::to_string(i + 1), {1, 1, 1, 1}, at::border_size, where);
    frame.object().set_active(false);
    chapter.border.push_back(&frame.object());
    auto& b = button(w, p, "Level " + std::to_string(i + 1), "", where, at::button_size);
    b.color = {0.15f, 0.15f, 0.2f, 1};
    bind(b.onClick, chapter, "selectlevel", {Value::integer(i)});
    click_sound(b, click);
    chapter.levels.push_back(&b);
    // Each button carries two looks, locked and unlocked, and starts with the locked one showing.
    // Both let the pointer through, so clicks still reach the button.
    auto& locked = decoration(w, b.object(), "Locked", {0.85f, 0.85f, 0.88f, 1}, at::look_size);
    label(w, locked.object(), "Text", "LOCKED", Vec2(0), at::locked_font).color = {0.3f, 0.3f, 0.35f, 1};
    chapter.white.push_back(&locked.object());
    auto& open = decoration(w, b.object(), "Unlocked", {0.95f, 0.35f, 0.6f, 1}, at::look_size);
    label(w, open.object(), "Text", "LEVEL " + std::to_string(i + 1), Vec2(0), at::open_font);
    open.object().set_active(false);
    chapter.pink.push_back(&open.object());
    // The caption sits above the looks.
    b.object().child("Text")->set_active(false);
  }
  auto& start = button(w, p, "Start", "START RACE", at::start);
  bind(start.onClick, chapter, "loadscene");
  click_sound(start, click);
  return chapter;
}

}  // namespace

ChapterPanels build_chapter_panels(World& w, SceneObject& p, SceneObject& loading,
                                   audio::SoundSource& click) {
  ChapterPanels c;
  c.chapter1 = &chapter_panel<level_chap1>(w, p, "Chapter 1 Levels", "CHAPTER 1", "Chapter1", loading, click);
  c.chapter2 = &chapter_panel<level_chap2>(w, p, "Chapter 2 Levels", "CHAPTER 2", "Chapter2", loading, click);
  // Both chapters' panels lie in the same place under one parent, so only one may be active.
  c.chapter2->object().set_active(false);
  return c;
}

// The menu's effects pick out the shop's buttons by name: the prefix "Buy ", "Remove Ads" and
// "Unlock Everything". Renaming one drops its message effect without any error.
car_purchase_by_coin& build_coin_shop(World& w, SceneObject& shop, Main_menu& menu,
                                      audio::SoundSource& click) {
  namespace at = classic_layout::coin_shop;
  label(w, shop, "Title", "COIN SHOP", at::title);
  auto& cs = shop.add_component<car_purchase_by_coin>();
  cs.prices = catalogue::classic_prices();
  cs.obj = &menu;
  // The empty entry keeps buybutton[k] in step with prices[k]; code that walks the list has to
  // skip it.
  cs.buybutton.push_back(nullptr);  // car 0 is always owned
  for (int k = 1; k < 6; ++k) {
    const auto& model = catalogue::car(k);
    auto& b = button(w, shop, std::string("Buy ") + model.title,
                     std::string(model.title) + "  " + ui::format_number(model.classic_price, "##,###"),
                     at::car(k));
    bind(b.onClick, cs, "buycar", {Value::integer(k)});
    click_sound(b, click);
    cs.buybutton.push_back(&b);
  }
  // The amounts in this caption and the next are plain text, unlike the car prices taken from the
  // catalogue, so they must be kept equal to what the operations charge.
  auto& ads = button(w, shop, "Remove Ads", "REMOVE ADS  500,000", at::remove_ads);
  bind(ads.onClick, cs, "removeads");
  cs.remov_coin = &ads;
  auto& all = button(w, shop, "Unlock Everything", "UNLOCK EVERYTHING  500,000", at::unlock_everything);
  bind(all.onClick, cs, "unlockall");
  cs.unlockall_coin = &all;
  // The menu's own unlock buttons are the shop's: both disable them once their effect holds.
  menu.r_ads_button = &ads;
  menu.unlock_all_button = &all;
  // This button and the next call the menu directly and not the coin purchase component.
  auto& levels = button(w, shop, "Unlock All Levels", "UNLOCK ALL LEVELS", at::unlock_levels);
  bind(levels.onClick, menu, "unlocklevels");
  menu.unlock_levels_btn = &levels;
  auto& cars = button(w, shop, "Unlock All Cars", "UNLOCK ALL CARS", at::unlock_cars);
  bind(cars.onClick, menu, "unlockallcar");
  menu.unlock_car_btn = &cars;
  for (auto* b : {&ads, &all, &levels, &cars}) click_sound(*b, click);
  cs.info = &label(w, shop, "Info", "", at::info);
  auto& close = button(w, shop, "Close", "CLOSE", at::close);
  // The same operation as the main panel's Shop button, so it serves for both opening and closing.
  bind(close.onClick, menu, "shop");
  click_sound(close, click);
  // Made last so that it covers the shop's other controls.
  cs.popup = &message_popup(w, shop, "Not Enough Coins", click);
  return cs;
}

}  // namespace scenes
