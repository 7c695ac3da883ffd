// The main panel, the showroom with its slide-in modification column, and the six
// modification panels; where each control sits is garage_layout.h's.
#include <cctype>

#include "game/garage/PurchaseNotice.h"
#include "game/garage/ShowroomCarName.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/catalogue.h"
#include "scenes/garage_layout.h"
#include "scenes/garage_parts.h"

namespace scenes::garage_scene {

namespace {

using engine::Color;
using engine::Value;
namespace layout = garage_layout;

// The fourth value is the opacity: at 0.88 a little of the showroom shows through the stats card,
// the buy panel, the modification column and the content boxes, which share this colour.
const Color kCard{0.04f, 0.06f, 0.11f, 0.88f};
const Color kMarker{0.2f, 0.85f, 0.35f, 1};
const Color kOrange{0.95f, 0.6f, 0.1f, 1};

// Reaches the label through the button's child named "Text". A child without a Label leaves the
// size as it was, but the child itself must exist, since the result of the lookup is used
// unchecked.
void set_font(ui::Button& b, float size) {
  if (auto* l = b.object().child("Text")->get_component<ui::Label>()) l->font_size = size;
}

// Returns the box, not the panel around it, so callers place their pieces from the box's centre.
// The title at (0, 320) in a box at (-520, -50) lands at (-520, 270) on the canvas.
SceneObject& content_box(World& w, SceneObject& panel, const std::string& title) {
  auto& b = box(w, panel, "Box", layout::modification_panel::content, kCard);
  b.raycast_target = true;  // clicks on the box do not reach the showroom behind it
  caption(w, b.object(), "Title", title, layout::modification_panel::title);
  return b.object();
}

// The car on show and its stats, beside every panel.
void build_car_stats(Garage& g) {
  namespace at = layout::car_stats;
  World& w = g.w;
  // The parent is the canvas and not the main panel, although the main panel's builder makes the
  // card, so hiding that panel leaves the stats on show.
  auto& stats = box(w, *g.canvas, "Car Stats", at::card, kCard);
  auto& name = stats.object().add_component<ShowroomCarName>();
  name.label = &caption(w, stats.object(), "Name", "", at::name);
  name.label->color = kOrange;
  // Names are added in the order of kCars, so a position in this list and a position in the
  // catalogue mean the same car.
  for (const auto& car : catalogue::kCars) name.names.emplace_back(car.name);
  caption(w, stats.object(), "Caption", "TOP SPEED", at::caption);
  g.cm.EnginePowerText = &caption(w, stats.object(), "Power", "0", at::power);
  caption(w, stats.object(), "Unit", "KM/H", at::unit);
}

}  // namespace

// Needs g.cm.CameraView to be set already, because the play button's binding dereferences it here
// and not at the click.
void build_main_panel(Garage& g) {
  namespace at = layout::main_panel;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& p = see_through_panel(w, *g.canvas, "Main Panel", true);
  cm.Mainpanel = &p;
  caption(w, p, "Title", "CITY RACER", at::title);
  // The two escaped bytes are the UTF-8 form of a middle dot. The space after them also ends the
  // hex escape; a letter from A to F placed directly behind would be read as part of it.
  caption(w, p, "Subtitle", "RACE  \xC2\xB7  UPGRADE  \xC2\xB7  WIN", at::subtitle);

  auto& play = big_button(w, p, "Play", "PLAY", at::play);
  set_font(play, at::play_font);
  bind(play.onClick, cm, "Play");
  bind(play.onClick, *cm.CameraView, "SetPointTarget", {Value::integer(0)});

  // Settings, the classic menu and the daily reward open what later builders make; they bind
  // these buttons then.
  plain_button(w, p, "Settings", "SETTINGS", at::settings);
  auto& classic = plain_button(w, p, "Classic Menu", "CLASSIC MENU", at::classic_menu);
  bind(classic.onClick, g.sounds, "PlaySound", {Value::text("ButtonClick")});
  auto& more = plain_button(w, p, "More Games", "MORE GAMES", at::more_games);
  bind(more.onClick, cm, "Redirect");
  auto& rate = plain_button(w, p, "Rate", "RATE US", at::rate);
  bind(rate.onClick, cm, "OpenURL", {Value::text("https://cityracer.example/rate")});

  auto& daily = big_button(w, p, "Daily Reward", "DAILY REWARD", at::daily_reward);
  set_font(daily, at::daily_reward_font);
  build_car_stats(g);
}

namespace {

// The showroom's title and the arrows that step through the cars.
void build_car_choice(Garage& g, SceneObject& p) {
  namespace at = layout::showroom;
  caption(g.w, p, "Title", "SHOWROOM", at::title);
  auto& prev = plain_button(g.w, p, "Previous", "<", at::previous);
  bind(prev.onClick, g.cm, "Previous");
  auto& next = plain_button(g.w, p, "Next", ">", at::next);
  bind(next.onClick, g.cm, "Next");
}

// Price and buy button for a car not owned; the select button for an owned one.
void build_buy_or_select(Garage& g, SceneObject& p) {
  namespace at = layout::showroom;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& buy_panel = box(w, p, "Buy Panel", at::buy_panel, kCard);
  buy_panel.raycast_target = true;
  // The buy panel and the select button are both centred on (0, -380) and would overlap. The
  // canvas manager is given each as an object of its own, so that one can be shown while the other
  // is hidden.
  cm.BuyPanel = &buy_panel.object();
  caption(w, buy_panel.object(), "Caption", "PRICE", at::price_caption);
  box(w, buy_panel.object(), "Coin Icon", at::coin_icon, {1, 0.8f, 0.15f, 1});
  // Placed from the buy panel's centre: (-170, -18) inside a panel at (0, -380) is (-170, -398) on
  // the canvas. The text stays empty until the canvas manager writes a price.
  cm.CarPriceText = &caption(w, buy_panel.object(), "Price", "", at::price);
  auto& buy = big_button(w, buy_panel.object(), "Buy", "BUY", at::buy);
  bind(buy.onClick, cm, "BuyCar");
  bind(buy.onClick, g.sounds, "PlaySound", {Value::text("BuyCar")});
  auto& select = big_button(w, p, "Select", "SELECT", at::select);
  bind(select.onClick, cm, "CarSelect");
  cm.SelectBtn = &select.object();
}

// The modification column: its title, a button per modification panel, the hint under them
// and the edge it slides in with.
void build_modification_column(Garage& g, SceneObject& p) {
  namespace at = layout::modification_column;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  // The title, buttons, hint and edge made below are children of p, not of this box, so moving the
  // box alone would leave them behind. That is why each is stored in its own canvas manager field.
  // All rest around x = -1610, beyond the screen's left side at -960, and sliding by 850 brings
  // them to -760.
  auto& column = box(w, p, "Modification Panel", at::column, kCard);
  column.raycast_target = true;
  cm.ModificationPanel = &column.object();
  cm.Title = &caption(w, p, "Modification Title", "UPGRADES", at::title).object();
  struct Entry {
    const char* name;
    const char* text;
    // Handed to bind as text, so the compiler does not check the spelling. The camber row's
    // operation is "Chamber", unlike the word on its button.
    const char* op;
    int view;  // the camera viewpoint the panel wants, -1 none
    CanvasManager::Object CanvasManager::*field;
  };
  // A row's position sets its button's height, 185 - 95 * i: ENGINE is at 185 and NEON at -290. A
  // seventh row would land at -385, exactly where the hint sits, so adding one means moving the
  // hint as well.
  const Entry entries[6] = {
      {"Engine Button", "ENGINE", "Engine", 0, &CanvasManager::EngineBtn},
      {"Suspension Button", "SUSPENSION", "Suspension", 2, &CanvasManager::SusBtn},
      {"Camber Button", "CAMBER", "Chamber", 2, &CanvasManager::ChamBtn},
      {"Rim Button", "RIMS", "Rims", 2, &CanvasManager::RimBtn},
      {"Paint Button", "PAINT", "Paint", -1, &CanvasManager::PaintBtn},
      {"Neon Button", "NEON", "Neon", -1, &CanvasManager::NeonBtn},
  };
  for (int i = 0; i < 6; ++i) {
    const Entry& e = entries[i];
    auto& b = plain_button(w, p, e.name, e.text, at::button(i));
    bind(b.onClick, cm, e.op);
    // Paint and neon carry -1 and get no camera binding, so opening them leaves the camera at the
    // viewpoint it already had.
    if (e.view >= 0) bind(b.onClick, *cm.CameraView, "SetPointTarget", {Value::integer(e.view)});
    // The member pointer picks which canvas manager field receives this button, which lets one
    // loop fill six different fields.
    cm.*(e.field) = &b.object();
  }
  // Opening the suspension or camber panel shows what that set-up costs straight away.
  bind(cm.SusBtn->get_component<ui::Button>()->onClick, cm, "SusImpact");
  // This and the suspension binding above must come after the loop, which fills ChamBtn and
  // SusBtn. They add a second call to a click that already opens the panel.
  bind(cm.ChamBtn->get_component<ui::Button>()->onClick, cm, "ChamImpact");
  auto& hint = box(w, p, "Buy Modification Panel", at::hint, {0.95f, 0.6f, 0.1f, 0.25f});
  caption(w, hint.object(), "Text", "COINS BUY UPGRADES", at::hint_text);
  // Despite the field's name this is just the strip with the hint text; nothing in it can be
  // pressed to buy.
  cm.BuyModificationPanel = &hint.object();
  cm.LeftBtn = &box(w, p, "Left Edge", at::left_edge, kOrange).object();
}

// The tabs and buttons that slide the modification column in and out.
void build_modification_toggles(Garage& g, SceneObject& p) {
  namespace at = layout::modification_column;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  // The tab at the screen's edge says what it opens, a letter a line under its arrow.
  auto& open_tab = plain_button(w, p, "Open Upgrades Tab", ">\nU\nP\nG\nR\nA\nD\nE\nS", at::open_tab);
  set_font(open_tab, at::open_tab_font);
  bind(open_tab.onClick, cm, "ModificationShow");
  cm.NxtBtn = &open_tab.object();
  auto& open_text = big_button(w, p, "Upgrades", "UPGRADES", at::open_button);
  bind(open_text.onClick, cm, "ModificationShow");
  cm.NxtBtn1 = &open_text.object();
  // Fits the column's open position: the tab's left side, -540 - 30 = -570, meets the column's
  // right side, -760 + 190 = -570. Changing the column's width or its shown position means moving
  // this tab too.
  auto& close_tab = plain_button(w, p, "Close Upgrades Tab", "<", at::close_tab);
  bind(close_tab.onClick, cm, "ModificationHide");
  // The column starts off screen, so both closing buttons start hidden and both opening ones start
  // visible. Changing the column's starting state means changing these as well.
  close_tab.object().set_active(false);
  cm.PrevBtn = &close_tab.object();
  auto& close_text = plain_button(w, p, "Done", "DONE", at::done);
  bind(close_text.onClick, cm, "ModificationHide");
  close_text.object().set_active(false);
  cm.PrevBtn1 = &close_text.object();
}

// What a purchase bought and the coins it left, over the showroom as the purchase animation
// starts; it lets the pointer through to the showroom.
void build_purchase_notice(Garage& g, SceneObject& p) {
  namespace at = layout::purchase_notice;
  World& w = g.w;
  auto& bought = box(w, p, "Purchase Notice", at::card, {0.06f, 0.32f, 0.14f, 0.94f});
  bought.raycast_target = false;
  auto& notice = bought.object().add_component<PurchaseNotice>();
  // The component sits on the very object it is given as its panel, so the notice has a handle for
  // showing and hiding itself.
  notice.panel = &bought.object();
  caption(w, bought.object(), "Title", "CAR BOUGHT", at::title);
  notice.itemText = &caption(w, bought.object(), "Car", "", at::item);
  caption(w, bought.object(), "Balance Caption", "COINS LEFT", at::balance_caption);
  notice.balanceText = &caption(w, bought.object(), "Balance", "", at::balance);
  // The same order as kCars, so an index into the catalogue also finds the name here.
  for (const auto& car : catalogue::kCars) notice.names.emplace_back(car.name);
  bought.object().set_active(false);
  // The lambda outlives this function. That works because notice refers to the component on the
  // object, not to a local, but the component has to exist for as long as the event can call it.
  g.cm.onCarBought.bind(notice, "PurchaseNotice.CarBought", [&notice](int k) { notice.CarBought(k); });
}

}  // namespace

// Everything built here hangs under one panel, so hiding that panel takes the cars' arrows, the
// column, its toggles and the notice with it. CameraView must be set beforehand, as the column's
// bindings dereference it.
void build_showroom(Garage& g) {
  auto& p = see_through_panel(g.w, *g.canvas, "Car Selection Panel", false);
  g.cm.CarSelectionpanel = &p;
  build_car_choice(g, p);
  build_buy_or_select(g, p);
  build_modification_column(g, p);
  build_modification_toggles(g, p);
  build_purchase_notice(g, p);
}

namespace {

// A modification panel: a see-through panel over the showroom, stored in the canvas manager's
// `field`, holding a content box with its title.
SceneObject& modification_box(Garage& g, const char* name, const std::string& title,
                              CanvasManager::Object CanvasManager::*field) {
  // Two objects with two uses: the canvas manager keeps this outer panel, to show or hide the
  // whole, while the caller gets the inner box to fill. A buy button at (0, -300) in the box is at
  // (-520, -350) on the canvas.
  auto& panel_obj = see_through_panel(g.w, *g.canvas, name, false);
  g.cm.*field = &panel_obj;
  return content_box(g.w, panel_obj, title);
}

// Engine: four levels above the factory power, two to a row.
void build_engine_panel(Garage& g) {
  namespace at = layout::engine_panel;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  using catalogue::kEngineLevels;
  auto& eb = modification_box(g, "Engine Panel", "ENGINE", &CanvasManager::Enginepanel);
  caption(w, eb, "Hint", "CHOOSE A TUNING LEVEL", at::hint);
  // Stages fill the grid row by row: the first is at (-180, 150) and the fourth at (180, 150 -
  // 130) = (180, 20). A third row would fall at -110, on the price caption, so the layout has room
  // for four.
  for (std::size_t i = 0; i < kEngineLevels.size(); ++i) {
    auto& b = plain_button(w, eb, "Level " + std::to_string(i + 1),
                           "STAGE " + std::to_string(i + 1) + "\n+" + std::to_string(kEngineLevels[i]) + "%",
                           at::level(static_cast<int>(i)));
    // Passes the percentage from the table, not the stage's number, whereas the rim and paint
    // buttons pass an index.
    bind(b.onClick, cm, "EngineUpgrade", {Value::integer(kEngineLevels[i])});
  }
  caption(w, eb, "Price Caption", "PRICE", at::price_caption);
  cm.EnginePriceText = &caption(w, eb, "Price", "", at::price);
  auto& buy_engine = big_button(w, eb, "Buy", "BUY UPGRADE", at::buy);
  bind(buy_engine.onClick, cm, "BuyEngine");
}

// Suspension and camber share a look: two captioned sliders (front, rear), indicators beside
// them, and the set-up's price with its buy button.
struct HandlingSlider {
  // The name of the caption's object, as against the next field, which is the text the player
  // reads.
  const char* caption_name;
  const char* caption;
  const char* name;
  float y;
  // The slider's two ends and the value it starts at, which should lie between them.
  float lo, hi, value;
};

// The price argument is a reference to a canvas manager field, filled here, so each panel has its
// own price text. The buy buttons of both panels call the same operation, BuySusCham.
SceneObject& handling_box(Garage& g, const char* name, const char* title,
                          CanvasManager::Object CanvasManager::*field, CanvasManager::Text& price) {
  namespace at = layout::handling_panel;
  auto& b = modification_box(g, name, title, field);
  caption(g.w, b, "Price Caption", "SET-UP PRICE", at::price_caption);
  price = &caption(g.w, b, "Price", "", at::price);
  auto& buy = big_button(g.w, b, "Buy", "BUY SET-UP", at::buy);
  bind(buy.onClick, g.cm, "BuySusCham");
  return b;
}

ui::Slider& handling_slider(World& w, SceneObject& box_panel, const HandlingSlider& s) {
  namespace at = layout::handling_panel;
  // The caption follows the slider's height: a slider at 200 gets its caption at 250, one at 60
  // gets it at 110.
  caption(w, box_panel, s.caption_name, s.caption, at::slider_caption(s.y));
  auto& sl = slider(w, box_panel, s.name, Vec2(at::slider_x, s.y), s.lo, s.hi, s.value);
  sl.size = at::slider_size;
  return sl;
}

// Returns the needle, not the frame. The caller stores the needle, so it can be turned or moved
// while the frame around it stays still.
SceneObject& indicator(World& w, SceneObject& parent, const char* name, Vec2 where) {
  namespace at = layout::handling_panel;
  auto& frame =
      box(w, parent, std::string(name) + " Frame", {where, at::indicator_size}, {0.1f, 0.12f, 0.18f, 1});
  auto& needle = box(w, frame.object(), name, {Vec2(0), at::needle_size}, kMarker);
  return needle.object();
}

void build_suspension_panel(Garage& g) {
  namespace at = layout::handling_panel;
  CanvasManager& cm = g.cm;
  auto& sb =
      handling_box(g, "Suspension Panel", "SUSPENSION", &CanvasManager::Suspensionpanel, cm.SusPriceText);
  auto& front = handling_slider(
      g.w, sb, {"Front Caption", "FRONT HEIGHT", "Front Suspension", at::front_y, 0.1f, 0.4f, 0.2f});
  auto& rear = handling_slider(
      g.w, sb, {"Rear Caption", "REAR HEIGHT", "Rear Suspension", at::rear_y, 0.1f, 0.4f, 0.2f});
  // Both sliders drive this one indicator, so it sits midway between them: (200 + 60) / 2 = 130.
  cm.SusUI = &indicator(g.w, sb, "Suspension Indicator", at::suspension_indicator);
  // Each slider is bound twice: the tuning call changes the car, and the canvas manager's call
  // moves the indicator. Dropping either would let the car and the picture disagree.
  bind_slider(front, g.tuning, "SetFrontSuspensionDistancesBySlider");
  bind_slider(front, cm, "FrontSusUIMove");
  bind_slider(rear, g.tuning, "SetRearSuspensionDistancesBySlider");
  bind_slider(rear, cm, "BackSusUIMove");
}

void build_camber_panel(Garage& g) {
  namespace at = layout::handling_panel;
  CanvasManager& cm = g.cm;
  auto& cb = handling_box(g, "Camber Panel", "CAMBER", &CanvasManager::Chamberpanel, cm.ChamPriceText);
  auto& front =
      handling_slider(g.w, cb, {"Front Caption", "FRONT CAMBER", "Front Camber", at::front_y, -5, 5, 0});
  auto& rear = handling_slider(g.w, cb, {"Rear Caption", "REAR CAMBER", "Rear Camber", at::rear_y, -5, 5, 0});
  cm.FrontChamberUI = &indicator(g.w, cb, "Front Camber Indicator", at::front_camber_indicator);
  // The rear indicator is at 40, not level with its slider at 60. Frames are 150 high and the
  // front one ends at 200 - 75 = 125; at 40 the rear one starts at 115, leaving a gap of 10, while
  // at 60 it would start at 135 and overlap.
  cm.BackChamberUI = &indicator(g.w, cb, "Rear Camber Indicator", at::rear_camber_indicator);
  bind_slider(front, g.tuning, "SetFrontCambersBySlider");
  bind_slider(front, cm, "FrontChamberUiMove");
  bind_slider(rear, g.tuning, "SetRearCambersBySlider");
  bind_slider(rear, cm, "BackChamberUiMove");
}

// Rims: one button per wheel model of the vehicle package, two to a row.
void build_rim_panel(Garage& g) {
  namespace at = layout::rim_panel;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& rb = modification_box(g, "Rim Panel", "RIMS", &CanvasManager::Rimpanel);
  const auto& wheels = vehicle::changeable_wheels();
  // Rows are 110 apart from 230 down, so six rims take the rows at 230, 120 and 10. A fourth row
  // at -100 would reach down to -145, into the price caption at -140.
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    std::string text = wheels[i].name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127. The text is a copy, so the wheel's own name keeps
    // its case.
    for (auto& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto& b = plain_button(w, rb, "Rim " + std::to_string(i + 1), text, at::rim(static_cast<int>(i)));
    bind(b.onClick, g.tuning, "ChangeWheelsBySlider", {Value::integer(static_cast<int>(i))});
  }
  cm.RimPrice = catalogue::kRimPrices;
  caption(w, rb, "Price Caption", "PRICE", at::price_caption);
  cm.RimPriceText = &caption(w, rb, "Price", "", at::price);
  auto& buy_rim = big_button(w, rb, "Buy", "BUY RIMS", at::buy);
  bind(buy_rim.onClick, cm, "BuyRim");
}

// Paint: colour swatches four to a row, one price for any of them.
void build_paint_panel(Garage& g) {
  namespace at = layout::paint_panel;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& pb = modification_box(g, "Paint Panel", "PAINT", &CanvasManager::Paintpanel);
  // Colours and price must be stored before the rest is built: the loop below reads the colours
  // back from the canvas manager, and the price caption reads the price.
  cm.PaintColors = catalogue::kPaintColors;
  cm.PaintPrice = catalogue::kPaintPrice;
  for (std::size_t i = 0; i < cm.PaintColors.size(); ++i) {
    // Built by hand, not with plain_button, because a swatch shows just its colour and needs no
    // text; its place and size are therefore set here.
    auto& swatch = object(w, "Colour " + std::to_string(i + 1), &pb).add_component<ui::Button>();
    // Four to a row: swatch 5 is in column 5 % 4 = 1 and row 5 / 4 = 1, so at (-255 + 170, 200 -
    // 150) = (-85, 50).
    const Rect r = at::swatch(static_cast<int>(i));
    swatch.anchored_position = r.at;
    swatch.size = r.size;
    swatch.color = cm.PaintColors[i];
    // The index points into the same PaintColors list that coloured the swatch, so the list must
    // keep its order after this.
    bind(swatch.onClick, cm, "SetPaint", {Value::integer(static_cast<int>(i))});
  }
  caption(w, pb, "Price Caption", "PRICE", at::price_caption);
  // One price covers every colour, so it is written once here, while the rim and engine prices
  // start empty.
  cm.PaintPriceText = &caption(w, pb, "Price", ui_coins(cm.PaintPrice), at::price);
  auto& buy_paint = big_button(w, pb, "Buy", "BUY PAINT", at::buy);
  bind(buy_paint.onClick, cm, "BuyPaint");
}

// Neon: glows under the car, chosen freely; the last button turns them off.
void build_neon_panel(Garage& g) {
  auto& nb = modification_box(g, "Neon Panel", "NEON", &CanvasManager::Neonpanel);
  const char* kNeonNames[4] = {"BLUE", "PINK", "GREEN", "GOLD"};
  // Runs one round past the last glow to make the OFF button. With four glows, i = 4 is that round
  // and its button sits at 230 - 440 = -210. kNeonNames has four entries, so more glows need more
  // names.
  for (std::size_t i = 0; i <= g.neon.size(); ++i) {
    bool off = i == g.neon.size();
    auto& b = plain_button(g.w, nb, off ? "Neon Off" : std::string("Neon ") + kNeonNames[i],
                           off ? "OFF" : kNeonNames[i], layout::neon_panel::glow(static_cast<int>(i)));
    // Turns off every glow, the chosen one included, before the binding below turns the chosen one
    // on. The order matters: with the two swapped, the chosen glow would be switched off again.
    for (auto* glow : g.neon) bind(b.onClick, *glow, "SetActive", {Value::boolean(false)});
    if (!off) {
      bind(b.onClick, *g.neon[i], "SetActive", {Value::boolean(true)});
      // The button takes its colour from the glow itself, so the two match without a second table.
      // Each glow must therefore carry a MeshRenderer.
      b.color = g.neon[i]->get_component<render::MeshRenderer>()->color;
    }
    bind(b.onClick, g.sounds, "PlaySound", {Value::text("ButtonClick")});
  }
}

}  // namespace

// Each call fills its own panel and canvas manager fields, and none reads what another built. The
// glows in g.neon must already exist, because the neon panel makes its buttons from that list
// here.
void build_modification_panels(Garage& g) {
  build_engine_panel(g);
  build_suspension_panel(g);
  build_camber_panel(g);
  build_rim_panel(g);
  build_paint_panel(g);
  build_neon_panel(g);
}

}  // namespace scenes::garage_scene
