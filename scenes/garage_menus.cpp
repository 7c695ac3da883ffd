// The main panel, the showroom with its slide-in modification column, and the six
// modification panels.
#include <cctype>

#include "game/garage/PurchaseNotice.h"
#include "game/garage/ShowroomCarName.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/catalogue.h"
#include "scenes/garage_parts.h"

namespace scenes::garage_scene {

namespace {

using engine::Color;
using engine::Value;

const Color kCard{0.04f, 0.06f, 0.11f, 0.88f};
const Color kMarker{0.2f, 0.85f, 0.35f, 1};

// A column of the modification view. It rests 850 units to the left, off screen, and slides
// in by 850 when the view opens.
constexpr float kColumnShownX = -760;
// This works out at -1610, so the 380-wide column spans -1800 to -1420, well past the canvas edge
// at -960. Slid in, it spans -950 to -570, ten units inside that edge.
constexpr float kColumnHomeX = kColumnShownX - 850;

// Returns the card's object and not the panel, so whatever callers add is placed from the card's
// centre. With the default x the card covers -910 to -130 across and -430 to 330 up the canvas,
// which keeps the car in the middle in view.
SceneObject& content_box(World& w, SceneObject& panel, const std::string& title, float x = -520) {
  auto& b = box(w, panel, "Box", Vec2(x, -50), Vec2(780, 760), kCard);
  b.raycast_target = true;  // clicks on the box do not reach the showroom behind it
  caption(w, b.object(), "Title", title, Vec2(0, 320), 56, Vec2(700, 80));
  return b.object();
}

}  // namespace

// Needs build_room to have run, because the Play binding dereferences cm.CameraView, which is set
// there. The panel is created shown, while the showroom and the modification panels start hidden.
void build_main_panel(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& p = see_through_panel(w, *g.canvas, "Main Panel", true);
  cm.Mainpanel = &p;
  caption(w, p, "Title", "CITY RACER", Vec2(-540, 230), 110, Vec2(900, 150));
  caption(w, p, "Subtitle", "RACE  \xC2\xB7  UPGRADE  \xC2\xB7  WIN", Vec2(-540, 140), 36, Vec2(900, 60));

  auto& play = big_button(w, p, "Play", "PLAY", Vec2(-540, 10), Vec2(520, 130));
  if (auto* l = play.object().child("Text")->get_component<ui::Label>()) l->font_size = 64;
  bind(play.onClick, cm, "Play");
  // Point 0 is the whole-car viewpoint in the list build_room gives the glide rig; the order of
  // that list gives these numbers their meaning.
  bind(play.onClick, *cm.CameraView, "SetPointTarget", {Value::integer(0)});

  // Settings, the classic menu and the daily reward open what later builders make; they bind
  // these buttons then.
  plain_button(w, p, "Settings", "SETTINGS", Vec2(-540, -125), Vec2(520, 90));
  auto& classic = plain_button(w, p, "Classic Menu", "CLASSIC MENU", Vec2(-540, -230), Vec2(520, 90));
  bind(classic.onClick, g.sounds, "PlaySound", {Value::text("ButtonClick")});
  // This button and the next share one row: at 256 wide they span -800 to -544 and -536 to -280,
  // which fills the 520 width of the buttons above with a gap of 8.
  auto& more = plain_button(w, p, "More Games", "MORE GAMES", Vec2(-672, -335), Vec2(256, 90));
  bind(more.onClick, cm, "Redirect");
  auto& rate = plain_button(w, p, "Rate", "RATE US", Vec2(-408, -335), Vec2(256, 90));
  bind(rate.onClick, cm, "OpenURL", {Value::text("https://cityracer.example/rate")});

  auto& daily = big_button(w, p, "Daily Reward", "DAILY REWARD", Vec2(700, -130), Vec2(360, 90));
  if (auto* l = daily.object().child("Text")->get_component<ui::Label>()) l->font_size = 34;

  // The car on show and its stats, beside every panel.
  auto& stats = box(w, *g.canvas, "Car Stats", Vec2(720, 235), Vec2(400, 190), kCard);
  auto& name = stats.object().add_component<ShowroomCarName>();
  name.label = &caption(w, stats.object(), "Name", "", Vec2(0, 60), 40, Vec2(380, 56));
  name.label->color = {0.95f, 0.6f, 0.1f, 1};
  // The names go in catalogue order, so a name's position is its car's catalogue index. Keep that
  // order if cars are added or moved.
  for (const auto& car : catalogue::kCars) name.names.emplace_back(car.name);
  caption(w, stats.object(), "Caption", "TOP SPEED", Vec2(0, 8), 26, Vec2(380, 36));
  // The canvas manager holds this label as EnginePowerText, though the player reads it as a top
  // speed in KM/H. The "0" is just a starting text.
  cm.EnginePowerText = &caption(w, stats.object(), "Power", "0", Vec2(-30, -45), 60, Vec2(220, 76));
  caption(w, stats.object(), "Unit", "KM/H", Vec2(120, -52), 30, Vec2(100, 40));
}

// Builds the hidden showroom panel and hands its movable or switchable parts to the canvas
// manager, which shows, hides and slides them later. Run it after build_room, since the column
// buttons bind to cm.CameraView.
void build_showroom(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& p = see_through_panel(w, *g.canvas, "Car Selection Panel", false);
  cm.CarSelectionpanel = &p;
  caption(w, p, "Title", "SHOWROOM", Vec2(0, 290), 60, Vec2(800, 80));

  auto& prev = plain_button(w, p, "Previous", "<", Vec2(-440, 0), Vec2(110, 160));
  bind(prev.onClick, cm, "Previous");
  auto& next = plain_button(w, p, "Next", ">", Vec2(440, 0), Vec2(110, 160));
  bind(next.onClick, cm, "Next");

  // Price and buy button for a car not owned; the select button for an owned one.
  auto& buy_panel = box(w, p, "Buy Panel", Vec2(0, -380), Vec2(760, 150), kCard);
  // The card takes pointer hits itself, so a press that misses the buy button does not fall
  // through to the showroom.
  buy_panel.raycast_target = true;
  cm.BuyPanel = &buy_panel.object();
  caption(w, buy_panel.object(), "Caption", "PRICE", Vec2(-200, 40), 28, Vec2(300, 40));
  box(w, buy_panel.object(), "Coin Icon", Vec2(-320, -18), Vec2(44, 44), {1, 0.8f, 0.15f, 1});
  cm.CarPriceText = &caption(w, buy_panel.object(), "Price", "", Vec2(-170, -18), 56, Vec2(260, 70));
  auto& buy = big_button(w, buy_panel.object(), "Buy", "BUY", Vec2(210, 0), Vec2(280, 110));
  bind(buy.onClick, cm, "BuyCar");
  bind(buy.onClick, g.sounds, "PlaySound", {Value::text("BuyCar")});
  // The select button shares its centre with the buy panel and would overlap it. Nothing is hidden
  // here; both objects are handed to the canvas manager so that one can give way to the other.
  auto& select = big_button(w, p, "Select", "SELECT", Vec2(0, -380), Vec2(460, 120));
  bind(select.onClick, cm, "CarSelect");
  cm.SelectBtn = &select.object();

  // The modification column and the arrows that slide it in and out.
  auto at = [](float y) { return Vec2(kColumnHomeX, y); };
  // The title, buttons, hint and edge strip are siblings of this column and not its children, so
  // moving the column does not carry them along. Each is placed from the same home x and stored in
  // its own canvas manager field; a new part needs the same or it stays off screen.
  auto& column = box(w, p, "Modification Panel", at(-60), Vec2(380, 760), kCard);
  column.raycast_target = true;
  cm.ModificationPanel = &column.object();
  cm.Title = &caption(w, p, "Modification Title", "UPGRADES", at(275), 48, Vec2(360, 70)).object();
  struct Entry {
    const char* name;
    const char* text;
    // The operation name handed to bind, which has to match the canvas manager's own spelling. The
    // CAMBER button therefore asks for "Chamber".
    const char* op;
    int view;  // the camera viewpoint the panel wants, -1 none
    // A pointer to member that tells the loop which canvas manager field receives this row's
    // button.
    CanvasManager::Object CanvasManager::*field;
  };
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
    // Rows are 95 apart and 80 high, leaving gaps of 15: the first sits at 185 and the sixth at
    // -290. That one ends at -330, just above the hint, whose top is at -358, so a seventh row
    // would not fit.
    auto& b = plain_button(w, p, e.name, e.text, at(185 - 95 * static_cast<float>(i)), Vec2(320, 80));
    bind(b.onClick, cm, e.op);
    // Rows with -1 get no camera binding, so opening paint or neon leaves the view as it was.
    // Point 2 is the low wheel view.
    if (e.view >= 0) bind(b.onClick, *cm.CameraView, "SetPointTarget", {Value::integer(e.view)});
    // The fields must be filled before the code below, which fetches SusBtn and ChamBtn back from
    // the canvas manager to add a second binding to each.
    cm.*(e.field) = &b.object();
  }
  // Opening the suspension or camber panel shows what that set-up costs straight away.
  bind(cm.SusBtn->get_component<ui::Button>()->onClick, cm, "SusImpact");
  bind(cm.ChamBtn->get_component<ui::Button>()->onClick, cm, "ChamImpact");
  auto& hint = box(w, p, "Buy Modification Panel", at(-385), Vec2(360, 54), {0.95f, 0.6f, 0.1f, 0.25f});
  caption(w, hint.object(), "Text", "COINS BUY UPGRADES", Vec2(0), 26, Vec2(340, 44));
  cm.BuyModificationPanel = &hint.object();
  // A plain strip and not a button, despite the field's name. Its centre is 196 left of the
  // column's: half the column (190) plus half the strip (6), so the two edges touch.
  cm.LeftBtn =
      &box(w, p, "Left Edge", Vec2(kColumnHomeX - 196, -60), Vec2(12, 760), {0.95f, 0.6f, 0.1f, 1}).object();

  // The tab at the screen's edge says what it opens, a letter a line under its arrow.
  auto& open_tab =
      plain_button(w, p, "Open Upgrades Tab", ">\nU\nP\nG\nR\nA\nD\nE\nS", Vec2(-925, -60), Vec2(60, 360));
  // The caption has nine lines in a 360-high tab, 40 units each, so the font has to stay well
  // below that.
  if (auto* l = open_tab.object().child("Text")->get_component<ui::Label>()) l->font_size = 28;
  bind(open_tab.onClick, cm, "ModificationShow");
  // NxtBtn and NxtBtn1 are the two controls that open the column; they have nothing to do with the
  // "Next" arrow that changes cars. PrevBtn and PrevBtn1 are likewise the two that close it.
  cm.NxtBtn = &open_tab.object();
  auto& open_text = big_button(w, p, "Upgrades", "UPGRADES", Vec2(-700, -380), Vec2(320, 100));
  bind(open_text.onClick, cm, "ModificationShow");
  cm.NxtBtn1 = &open_text.object();
  // Its left edge at -570 meets the right edge of the column once that has slid in. It is built in
  // that final place and does not start at the home x.
  auto& close_tab = plain_button(w, p, "Close Upgrades Tab", "<", Vec2(-540, -60), Vec2(60, 200));
  bind(close_tab.onClick, cm, "ModificationHide");
  // The column starts closed, so both closing controls start inactive while the opening ones stay
  // active.
  close_tab.object().set_active(false);
  cm.PrevBtn = &close_tab.object();
  auto& close_text = plain_button(w, p, "Done", "DONE", Vec2(-760, -470), Vec2(240, 64));
  bind(close_text.onClick, cm, "ModificationHide");
  close_text.object().set_active(false);
  cm.PrevBtn1 = &close_text.object();

  // What a purchase bought and the coins it left, over the showroom as the purchase animation
  // starts; it lets the pointer through to the showroom.
  auto& bought = box(w, p, "Purchase Notice", Vec2(0, 165), Vec2(760, 170), {0.06f, 0.32f, 0.14f, 0.94f});
  bought.raycast_target = false;
  auto& notice = bought.object().add_component<PurchaseNotice>();
  notice.panel = &bought.object();
  caption(w, bought.object(), "Title", "CAR BOUGHT", Vec2(-180, 38), 30, Vec2(340, 44));
  notice.itemText = &caption(w, bought.object(), "Car", "", Vec2(-180, -22), 50, Vec2(360, 66));
  caption(w, bought.object(), "Balance Caption", "COINS LEFT", Vec2(190, 38), 30, Vec2(340, 44));
  notice.balanceText = &caption(w, bought.object(), "Balance", "", Vec2(190, -22), 50, Vec2(340, 66));
  // As with the stats card, the list follows catalogue order, so it has to be kept in step with
  // the car indices.
  for (const auto& car : catalogue::kCars) notice.names.emplace_back(car.name);
  bought.object().set_active(false);
  // The lambda holds a reference to the component, so the notice must exist for as long as this
  // event can call it.
  cm.onCarBought.bind(notice, "PurchaseNotice.CarBought", [&notice](int k) { notice.CarBought(k); });
}

namespace {

// A modification panel: a see-through panel over the showroom, stored in the canvas manager's
// `field`, holding a content box with its title.
SceneObject& modification_box(Garage& g, const char* name, const std::string& title,
                              CanvasManager::Object CanvasManager::*field) {
  auto& panel_obj = see_through_panel(g.w, *g.canvas, name, false);
  // The canvas manager gets the whole panel to show and hide, while the caller gets the inner box
  // to fill.
  g.cm.*field = &panel_obj;
  return content_box(g.w, panel_obj, title);
}

// Engine: four levels above the factory power, two to a row.
void build_engine_panel(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  using catalogue::kEngineLevels;
  auto& eb = modification_box(g, "Engine Panel", "ENGINE", &CanvasManager::Enginepanel);
  caption(w, eb, "Hint", "CHOOSE A TUNING LEVEL", Vec2(0, 245), 30, Vec2(700, 44));
  for (std::size_t i = 0; i < kEngineLevels.size(); ++i) {
    // Levels 0 and 1 go on the upper row, 2 and 3 on the lower. The row test knows just two rows,
    // so a fifth level would land on top of the third at (-180, 20).
    float x = i % 2 == 0 ? -180.0f : 180.0f, y = i < 2 ? 150.0f : 20.0f;
    auto& b = plain_button(w, eb, "Level " + std::to_string(i + 1),
                           "STAGE " + std::to_string(i + 1) + "\n+" + std::to_string(kEngineLevels[i]) + "%",
                           Vec2(x, y), Vec2(320, 110));
    // The argument is the percentage printed on the button, not the stage number.
    bind(b.onClick, cm, "EngineUpgrade", {Value::integer(kEngineLevels[i])});
  }
  caption(w, eb, "Price Caption", "PRICE", Vec2(0, -110), 30, Vec2(300, 44));
  cm.EnginePriceText = &caption(w, eb, "Price", "", Vec2(0, -170), 60, Vec2(500, 80));
  auto& buy_engine = big_button(w, eb, "Buy", "BUY UPGRADE", Vec2(0, -300), Vec2(420, 110));
  bind(buy_engine.onClick, cm, "BuyEngine");
}

// Suspension and camber share a look: two captioned sliders (front, rear), indicators beside
// them, and the set-up's price with its buy button.
struct HandlingSlider {
  const char* caption_name;
  const char* caption;
  const char* name;
  float y;  // the slider's; its caption sits 50 above
  // The two ends of the range and the starting position, in the units the tuning call takes.
  float lo, hi, value;
};

// The price label is written through a reference to the canvas manager's own field, so each panel
// fills a different one. Both buy buttons call the same operation without an argument, so the
// press itself does not say which panel it came from.
SceneObject& handling_box(Garage& g, const char* name, const char* title,
                          CanvasManager::Object CanvasManager::*field, CanvasManager::Text& price) {
  auto& b = modification_box(g, name, title, field);
  caption(g.w, b, "Price Caption", "SET-UP PRICE", Vec2(0, -170), 30, Vec2(300, 44));
  price = &caption(g.w, b, "Price", "", Vec2(0, -225), 56, Vec2(500, 76));
  auto& buy = big_button(g.w, b, "Buy", "BUY SET-UP", Vec2(0, -320), Vec2(420, 100));
  bind(buy.onClick, g.cm, "BuySusCham");
  return b;
}

// The slider comes back without bindings, which callers add. It spans -330 to 110, leaving the
// right of the box to the indicators, which start at 175.
ui::Slider& handling_slider(World& w, SceneObject& box_panel, const HandlingSlider& s) {
  caption(w, box_panel, s.caption_name, s.caption, Vec2(-110, s.y + 50), 30, Vec2(460, 44));
  auto& sl = slider(w, box_panel, s.name, Vec2(-110, s.y), s.lo, s.hi, s.value);
  sl.size = Vec2(440, 36);
  return sl;
}

// Returns the needle and not its frame, so the canvas manager moves the bar while the dark square
// behind it stays put.
SceneObject& indicator(World& w, SceneObject& parent, const char* name, Vec2 at) {
  auto& frame = box(w, parent, std::string(name) + " Frame", at, Vec2(150, 150), {0.1f, 0.12f, 0.18f, 1});
  auto& needle = box(w, frame.object(), name, Vec2(0), Vec2(120, 14), kMarker);
  return needle.object();
}

void build_suspension_panel(Garage& g) {
  CanvasManager& cm = g.cm;
  auto& sb =
      handling_box(g, "Suspension Panel", "SUSPENSION", &CanvasManager::Suspensionpanel, cm.SusPriceText);
  auto& front =
      handling_slider(g.w, sb, {"Front Caption", "FRONT HEIGHT", "Front Suspension", 200, 0.1f, 0.4f, 0.2f});
  auto& rear =
      handling_slider(g.w, sb, {"Rear Caption", "REAR HEIGHT", "Rear Suspension", 60, 0.1f, 0.4f, 0.2f});
  // One indicator serves both sliders, so it sits at 130, halfway between their heights of 200 and
  // 60.
  cm.SusUI = &indicator(g.w, sb, "Suspension Indicator", Vec2(250, 130));
  // Each slider drives two targets: the tuning changes the car and the canvas manager moves the
  // indicator. Drop one and the car and its picture no longer agree.
  bind_slider(front, g.tuning, "SetFrontSuspensionDistancesBySlider");
  bind_slider(front, cm, "FrontSusUIMove");
  bind_slider(rear, g.tuning, "SetRearSuspensionDistancesBySlider");
  bind_slider(rear, cm, "BackSusUIMove");
}

void build_camber_panel(Garage& g) {
  CanvasManager& cm = g.cm;
  auto& cb = handling_box(g, "Camber Panel", "CAMBER", &CanvasManager::Chamberpanel, cm.ChamPriceText);
  auto& front = handling_slider(g.w, cb, {"Front Caption", "FRONT CAMBER", "Front Camber", 200, -5, 5, 0});
  auto& rear = handling_slider(g.w, cb, {"Rear Caption", "REAR CAMBER", "Rear Camber", 60, -5, 5, 0});
  cm.FrontChamberUI = &indicator(g.w, cb, "Front Camber Indicator", Vec2(250, 200));
  // The frames are 150 high, so centres at 200 and 40 leave a gap of 10. Lining this one up with
  // its slider at 60 would make them overlap.
  cm.BackChamberUI = &indicator(g.w, cb, "Rear Camber Indicator", Vec2(250, 40));
  bind_slider(front, g.tuning, "SetFrontCambersBySlider");
  bind_slider(front, cm, "FrontChamberUiMove");
  bind_slider(rear, g.tuning, "SetRearCambersBySlider");
  bind_slider(rear, cm, "BackChamberUiMove");
}

// Rims: one button per wheel model of the vehicle package, two to a row.
void build_rim_panel(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& rb = modification_box(g, "Rim Panel", "RIMS", &CanvasManager::Rimpanel);
  const auto& wheels = vehicle::changeable_wheels();
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    // The integer division gives the row: wheel 3 goes to x 180, y 120. Three rows, or six wheels,
    // fit; a fourth at -100 would run into the price caption.
    float x = i % 2 == 0 ? -180.0f : 180.0f, y = 230.0f - 110.0f * static_cast<float>(i / 2);
    std::string text = wheels[i].name;
    // Works on a copy of the name. The cast to unsigned char matters because std::toupper is
    // undefined for negative values, which a plain char can hold.
    for (auto& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto& b = plain_button(w, rb, "Rim " + std::to_string(i + 1), text, Vec2(x, y), Vec2(320, 90));
    bind(b.onClick, g.tuning, "ChangeWheelsBySlider", {Value::integer(static_cast<int>(i))});
  }
  cm.RimPrice = catalogue::kRimPrices;
  caption(w, rb, "Price Caption", "PRICE", Vec2(0, -140), 30, Vec2(300, 44));
  cm.RimPriceText = &caption(w, rb, "Price", "", Vec2(0, -195), 56, Vec2(500, 76));
  auto& buy_rim = big_button(w, rb, "Buy", "BUY RIMS", Vec2(0, -310), Vec2(420, 100));
  bind(buy_rim.onClick, cm, "BuyRim");
}

// Paint: colour swatches four to a row, one price for any of them.
void build_paint_panel(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& pb = modification_box(g, "Paint Panel", "PAINT", &CanvasManager::Paintpanel);
  // Set before the loop, which reads the swatches back from this list. SetPaint receives an index
  // into it, so button and colour cannot drift apart.
  cm.PaintColors = catalogue::kPaintColors;
  cm.PaintPrice = catalogue::kPaintPrice;
  for (std::size_t i = 0; i < cm.PaintColors.size(); ++i) {
    // Swatch 5 is column 1 of row 1, at (-85, 50). Two rows of four fit; a third at -100 would
    // cover the price caption.
    float x = -255.0f + 170.0f * static_cast<float>(i % 4), y = 200.0f - 150.0f * static_cast<float>(i / 4);
    auto& swatch = object(w, "Colour " + std::to_string(i + 1), &pb).add_component<ui::Button>();
    swatch.anchored_position = Vec2(x, y);
    swatch.size = Vec2(140, 120);
    swatch.color = cm.PaintColors[i];
    bind(swatch.onClick, cm, "SetPaint", {Value::integer(static_cast<int>(i))});
  }
  caption(w, pb, "Price Caption", "PRICE", Vec2(0, -110), 30, Vec2(300, 44));
  // With a single price for all colours the text can be filled in now, while the other panels'
  // prices start empty. A price of 0 would show as empty text.
  cm.PaintPriceText = &caption(w, pb, "Price", ui_coins(cm.PaintPrice), Vec2(0, -170), 56, Vec2(500, 76));
  auto& buy_paint = big_button(w, pb, "Buy", "BUY PAINT", Vec2(0, -300), Vec2(420, 100));
  bind(buy_paint.onClick, cm, "BuyPaint");
}

// Neon: glows under the car, chosen freely; the last button turns them off.
void build_neon_panel(Garage& g) {
  auto& nb = modification_box(g, "Neon Panel", "NEON", &CanvasManager::Neonpanel);
  const char* kNeonNames[4] = {"BLUE", "PINK", "GREEN", "GOLD"};
  // The loop runs one pass beyond the glows to make the off button. kNeonNames is not read on that
  // pass, but it must have a name for each glow in g.neon.
  for (std::size_t i = 0; i <= g.neon.size(); ++i) {
    bool off = i == g.neon.size();
    float y = 230.0f - 110.0f * static_cast<float>(i);
    auto& b = plain_button(g.w, nb, off ? "Neon Off" : std::string("Neon ") + kNeonNames[i],
                           off ? "OFF" : kNeonNames[i], Vec2(0, y), Vec2(420, 90));
    // Every button first turns all glows off, then its own on, so at most one is lit. This relies
    // on bindings running in the order they were added; the other way round, the chosen glow would
    // go out again.
    for (auto* glow : g.neon) bind(b.onClick, *glow, "SetActive", {Value::boolean(false)});
    if (!off) {
      bind(b.onClick, *g.neon[i], "SetActive", {Value::boolean(true)});
      // Taken from the glow's renderer, so a changed glow colour reaches its button too.
      b.color = g.neon[i]->get_component<render::MeshRenderer>()->color;
    }
    bind(b.onClick, g.sounds, "PlaySound", {Value::text("ButtonClick")});
  }
}

}  // namespace

// Run this after build_room, which fills g.neon; with that list empty, the neon panel would get
// nothing but its off button.
void build_modification_panels(Garage& g) {
  build_engine_panel(g);
  build_suspension_panel(g);
  build_camber_panel(g);
  build_rim_panel(g);
  build_paint_panel(g);
  build_neon_panel(g);
}

}  // namespace scenes::garage_scene
