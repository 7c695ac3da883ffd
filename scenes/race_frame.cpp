#include "scenes/race_frame.h"

#include "scenes/ads_pieces.h"
#include "scenes/scenery.h"

#include "game/race/PositionCalculator.h"
#include "game/race/Speedometer.h"
#include "game/race/SteeringModeText.h"
#include "game/race/SwitchCamera.h"
#include "game/race/WayPointCalculator.h"
#include "game/race/coin_collection.h"
#include "game/race/nitro_bar_manager.h"
#include "platform/anim/animator.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/viewport_frame.h"
#include "platform/vehicle/contact_shadow.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/catalogue.h"
#include "scenes/garage_race.h"
#include "scenes/race_hud_layout.h"

namespace scenes {

namespace {

namespace layout = race_hud_layout;
using engine::Value;

// Where the map camera draws: a bare control (it draws nothing itself, so the map shows
// through) with a thin frame around its edge, pinned to the top right corner.
ui::Widget& minimap_frame(World& w, SceneObject& hud) {
  const Rect& r = layout::hud::minimap;
  const Vec2 size = r.size;
  auto& o = object(w, "Minimap", &hud);
  auto& frame = o.add_component<ui::Widget>();
  frame.anchored_position = r.at;
  frame.size = size;
  frame.raycast_target = false;
  anchor_to(frame, Vec2(1, 1));
  const float t = layout::hud::minimap_edge;
  const struct {
    const char* name;
    Vec2 at, size;
  } edges[] = {{"Top", {0, size.y / 2}, {size.x + t, t}},
               {"Bottom", {0, -size.y / 2}, {size.x + t, t}},
               {"Left", {-size.x / 2, 0}, {t, size.y + t}},
               {"Right", {size.x / 2, 0}, {t, size.y + t}}};
  for (const auto& e : edges) {
    auto& edge = object(w, std::string("Frame ") + e.name, &o).add_component<ui::Image>();
    edge.anchored_position = e.at;
    edge.size = e.size;
    edge.color = {0.03f, 0.04f, 0.06f, 0.85f};
    edge.raycast_target = false;
  }
  return frame;
}

// A text of the result table: in a column (its middle and width) at a height.
ui::Label& cell(World& w, SceneObject& table, std::string name, std::string text, Vec2 column, float y,
                float font, float height) {
  auto& l = label(w, table, std::move(name), std::move(text), Vec2(column.x, y), font);
  l.size = Vec2(column.y, height);
  return l;
}

// The race's result on a panel: place, car and laps or distance in a row per car (filled in by
// the level's RaceResult), and the race time under them.
ResultTable result_table(World& w, SceneObject& panel) {
  namespace at = layout::result_table;
  auto& o = object(w, "Result", &panel);
  auto& area = o.add_component<ui::Widget>();
  area.size = at::area;
  area.raycast_target = false;
  ResultTable t;
  cell(w, o, "Place Caption", "PLACE", at::place_column, at::caption_y, at::caption_font, at::caption_height);
  cell(w, o, "Car Caption", "CAR", at::car_column, at::caption_y, at::caption_font, at::caption_height);
  t.details_caption = &cell(w, o, "Detail Caption", "", at::detail_column, at::caption_y, at::caption_font,
                            at::caption_height);
  // A row for each car of the largest field.
  for (int i = 0; i < 4; ++i) {
    const float y = at::row_y(i);
    const std::string n = std::to_string(i + 1);
    t.places.emplace_back(&cell(w, o, "Place " + n, "", at::place_column, y, at::row_font, at::row_height));
    t.names.emplace_back(&cell(w, o, "Name " + n, "", at::car_column, y, at::row_font, at::row_height));
    t.details.emplace_back(
        &cell(w, o, "Detail " + n, "", at::detail_column, y, at::row_font, at::row_height));
  }
  t.time = &label(w, o, "Race Time", "", at::time);
  t.time->color = {1, 0.85f, 0.3f, 1};
  return t;
}

// The three race controllers, the environment the game manager shows at start-up and the
// parent of the level contents.
RaceFrame place_controllers(World& w, const RaceFrameOptions& opt) {
  RaceFrame f;
  place_ad_manager(w);
  f.game = &object(w, "GameManager").add_component<GameManager>();
  f.level = &object(w, "LEVEL").add_component<LEVEL>();
  f.ui = &object(w, "UIManager").add_component<UIManager>();
  f.ui->scene_name = opt.menu_scene;
  auto& env = object(w, "Environment");
  env.set_active(false);
  f.game->env = &env;
  f.level_root = &object(w, "Levels");
  return f;
}

void place_cars(World& w, RaceFrame& f) {
  auto& cars = object(w, "Cars");
  for (int i = 0; i < 6; ++i) {
    auto& car = make_player_car(w, i, &cars);
    f.game->Cars.push_back(&car);
    f.cars.push_back(&car);
  }
}

struct Cameras {
  render::Camera* chase = nullptr;
  render::Camera* overview = nullptr;
  render::ViewportFrame* map_frame = nullptr;  // set to the minimap's frame when the HUD has one
};

// The chase camera behind the player's car, the overview high above the course and the map
// camera looking straight down.
Cameras place_cameras(World& w, GameManager& gm) {
  Cameras c;
  auto& chase = object(w, "Main Camera", nullptr, Vec3(0, 3, -8));
  gm.rcccam = &chase.add_component<vehicle::ChaseCamera>();
  c.chase = &chase.add_component<render::Camera>();
  // The map's markers are for the map alone.
  c.chase->cullingMask &= ~(1u << kMarkerLayer);
  // Courses are laid out around the origin: a high camera sees the whole race.
  auto& overview = object(w, "Overview Camera", nullptr, Vec3(0, 260, -300));
  overview.set_local_rotation(glm::quatLookAtLH(glm::normalize(Vec3(0, -260, 300)), Vec3(0, 1, 0)));
  c.overview = &overview.add_component<render::Camera>();
  c.overview->fieldOfView = 55;
  c.overview->farClip = 3000;
  c.overview->cullingMask &= ~(1u << kMarkerLayer);
  auto& map_cam = object(w, "Map Camera", nullptr, Vec3(0, 60, 0));
  map_cam.set_local_rotation(engine::quat_from_euler(Vec3(90, 0, 0)));
  auto& map_view = map_cam.add_component<render::Camera>();
  map_view.depth = 5;
  map_view.orthographic = true;
  map_view.orthographicSize = 120;
  // Drawn into the minimap's frame on the HUD, wherever the screen's shape puts it.
  c.map_frame = &map_cam.add_component<render::ViewportFrame>();
  // The map shows the course and who is where on it (the cars' markers), not the trees and
  // houses beside it nor the cars themselves.
  map_view.cullingMask &= ~((1u << kSceneryLayer) | (1u << kCarLayer));
  gm.map_cam = &map_cam;
  gm.offset = Vec3(0, 150, 0);
  return c;
}

// The standings of the cars of whichever level is shown, and the interface sounds.
void place_ranker_and_sounds(World& w, RaceFrame& f) {
  auto& ranker = object(w, "WayPointCalculator").add_component<WayPointCalculator>();
  const auto& rivals = catalogue::kRivalNames;
  ranker.NamesForPlayer = {rivals[0], rivals[1], rivals[2], "You"};
  auto& sounds = object(w, "Interface Sounds");
  f.game->button_click_sound = &sound(w, sounds, "Click Sound", "click");
  f.game->succ = &sound(w, sounds, "Success Sound", "success");
  f.game->fail = &sound(w, sounds, "Fail Sound", "fail");
  f.ui->loos = f.game->fail;
}

void click_sound(const RaceFrame& f, ui::Button& b) {
  bind(b.onClick, *f.game->button_click_sound, "Play");
}

// A HUD per car, with the player's place at the top left for a distance race.
void place_car_huds(World& w, RaceFrame& f, SceneObject& hud) {
  for (int i = 0; i < 6; ++i) {
    auto& car_hud = object(w, "Car " + std::to_string(i + 1) + " HUD", &hud);
    f.game->playerscanvas.push_back(&car_hud);
    auto& pos = label(w, car_hud, "Position", "", layout::hud::position);
    anchor_to(pos, Vec2(0, 1));
    f.game->player_position_text.push_back(&pos);
  }
}

void place_gas_pedal(World& w, RaceFrame& f, SceneObject& hud) {
  auto& gas = object(w, "Gas Pedal", &hud);
  auto& gas_widget = gas.add_component<ui::Image>();
  gas_widget.anchored_position = layout::hud::gas_pedal.at;
  gas_widget.size = layout::hud::gas_pedal.size;
  gas_widget.color = {0.08f, 0.09f, 0.12f, 0.6f};
  anchor_to(gas_widget, Vec2(1, 0));
  label(w, gas, "Caption", "GAS", layout::hud::gas_caption);
  f.game->acclelerate = &gas.add_component<vehicle::TouchControl>();
  for (auto* car : f.cars) vehicle::controller_of(*car)->gas = f.game->acclelerate;
}

// Nitro: the bar holds the boost control down while it drains; the button starts it.
ui::Button& place_nitro(World& w, RaceFrame& f, SceneObject& hud) {
  auto& boost = object(w, "Boost Control", &hud);
  auto& boost_control = boost.add_component<vehicle::TouchControl>();
  boost_control.role = vehicle::TouchControl::Role::boost;
  for (auto* car : f.cars) vehicle::controller_of(*car)->boost = &boost_control;
  auto& nitro = object(w, "Nitro", &hud).add_component<nitro_bar_manager>();
  auto& bar = object(w, "Nitro Bar", &hud).add_component<ui::Slider>();
  bar.anchored_position = layout::hud::nitro_bar.at;
  bar.size = layout::hud::nitro_bar.size;
  bar.value = 1;
  bar.interactable = false;
  bar.color = {0.2f, 0.7f, 1, 1};
  anchor_to(bar, Vec2(1, 0));
  nitro.slid = &bar;
  auto& nitro_button = button(w, hud, "Nitro Button", "NITRO", layout::hud::nitro_button);
  anchor_to(nitro_button, Vec2(1, 0));
  bind(nitro_button.onClick, nitro, "Setcheck", {Value::boolean(true)});
  // The bar only re-enables the button when full; the button locks itself when pressed.
  bind(nitro_button.onClick, nitro_button, "SetInteractable", {Value::boolean(false)});
  nitro.nitro = &nitro_button;
  nitro.refrenceofnitro = &boost_control;
  nitro.cam = f.game->rcccam;
  engine::Ref<anim::Animator>* flames[] = {&nitro.anim1, &nitro.anim2, &nitro.anim3, &nitro.anim4};
  const char* names[] = {"Flame Left", "Flame Right", "Glow Left", "Glow Right"};
  for (int i = 0; i < 4; ++i) *flames[i] = &object(w, names[i], &hud).add_component<anim::Animator>();
  return nitro_button;
}

// The speed, small in the bottom left corner, on a canvas of its own: it belongs to the view
// from behind the car.
SceneObject& place_speedometer(World& w, GameManager& gm) {
  auto& chase_canvas = canvas(w, "Chase HUD", 0);
  auto& speedometer = chase_canvas.add_component<Speedometer>();
  speedometer.obj = &gm;
  speedometer.txt = &label(w, chase_canvas, "Speed", "0", layout::chase_hud::speed);
  anchor_to(*speedometer.txt, Vec2(0, 0));
  anchor_to(label(w, chase_canvas, "Speed Unit", "KM/H", layout::chase_hud::speed_unit), Vec2(0, 0));
  return chase_canvas;
}

// "1" and "2" swap between the chase camera and the overview. The overview drops the speed;
// the controls, the places, the clock and the minimap stay, on canvases it leaves alone.
void place_camera_switch(World& w, const Cameras& cams, SceneObject& chase_canvas) {
  auto& switcher = object(w, "Camera Switch").add_component<SwitchCamera>();
  switcher.camera1 = cams.chase;
  switcher.camera2 = cams.overview;
  switcher.MyCanvas = &chase_canvas;
}

ui::Button& place_pause_button(World& w, RaceFrame& f, SceneObject& hud) {
  auto& pause_button = button(w, hud, "Pause Button", "II", layout::hud::pause_button);
  anchor_to(pause_button, Vec2(1, 1));
  bind(pause_button.onClick, *f.ui, "onpuseclick");
  click_sound(f, pause_button);
  return pause_button;
}

// How the cars steer, small in the bottom left corner.
void place_steering_mode(World& w, SceneObject& hud) {
  auto& steering = object(w, "Steering Mode", &hud).add_component<SteeringModeText>();
  steering.txt = &label(w, steering.object(), "Text", "", layout::hud::steering_mode);
  anchor_to(*steering.txt, Vec2(0, 0));
}

struct Hud {
  ui::Button* pause = nullptr;
  ui::Button* nitro = nullptr;
};

// The HUD over the race. Every control keeps to its corner of the screen at any screen shape:
// the pause button and the minimap at the top right, the driving controls at the bottom right.
Hud place_hud(World& w, RaceFrame& f, const Cameras& cams) {
  Hud h;
  auto& hud = canvas(w, "HUD Canvas", 0);
  f.hud = &hud;
  place_car_huds(w, f, hud);
  cams.map_frame->frame = &minimap_frame(w, hud);
  place_gas_pedal(w, f, hud);
  h.nitro = &place_nitro(w, f, hud);
  auto& chase_canvas = place_speedometer(w, *f.game);
  place_camera_switch(w, cams, chase_canvas);
  h.pause = &place_pause_button(w, f, hud);
  place_steering_mode(w, hud);
  // Text over the 3D view is outlined, to read the same over sky, snow and road.
  outline_labels(hud);
  outline_labels(chase_canvas);
  return h;
}

SceneObject& place_complete_panel(World& w, RaceFrame& f, SceneObject& panels, const RaceFrameOptions& opt) {
  namespace at = layout::panels;
  auto& complete = panel(w, panels, "Complete Panel", false);
  label(w, complete, "Title", "LEVEL COMPLETE", at::result_title);
  auto& coins = complete.add_component<coin_collection>();
  coins.min = 0;
  coins.max = 500;
  coins.txt = &label(w, complete, "Reward", "000", at::reward);
  label(w, complete, "Reward Caption", "COINS", at::reward_caption);
  f.results.push_back(result_table(w, complete));
  auto& cont = button(w, complete, "Continue", "CONTINUE", at::continue_button);
  static const char* kContinue[3] = {"continuelondon", "continueshangai", "continueCapetown"};
  if (opt.continue_env >= 0 && opt.continue_env < 3)
    bind(cont.onClick, *f.ui, kContinue[opt.continue_env]);
  else
    bind(cont.onClick, *f.ui, "loading_", {Value::text(opt.menu_scene)});
  click_sound(f, cont);
  auto& doubled = button(w, complete, "Double Reward", "2X REWARD", at::double_reward);
  bind(doubled.onClick, *f.ui, "reward2x");
  click_sound(f, doubled);
  f.ui->comp_pannel = &complete;
  return complete;
}

SceneObject& place_fail_panel(World& w, RaceFrame& f, SceneObject& panels, const RaceFrameOptions& opt) {
  namespace at = layout::panels;
  auto& failed = panel(w, panels, "Fail Panel", false);
  label(w, failed, "Title", "LEVEL FAILED", at::result_title);
  f.results.push_back(result_table(w, failed));
  auto& retry = button(w, failed, "Retry", "RETRY", at::retry);
  bind(retry.onClick, *f.ui, "loading_", {Value::text(opt.scene)});
  auto& skip = button(w, failed, "Skip", "SKIP", at::skip);
  bind(skip.onClick, *f.ui, "skip");
  auto& home = button(w, failed, "Home", "HOME", at::fail_home);
  bind(home.onClick, *f.ui, "loading_", {Value::text(opt.menu_scene)});
  for (auto* b : {&retry, &skip, &home}) click_sound(f, *b);
  f.ui->fail_pannel = &failed;
  return failed;
}

struct PausePanel {
  SceneObject* panel = nullptr;
  ui::Button* resume = nullptr;
};

PausePanel place_pause_panel(World& w, RaceFrame& f, SceneObject& panels, const RaceFrameOptions& opt) {
  namespace at = layout::panels;
  auto& paused = panel(w, panels, "Pause Panel", false);
  label(w, paused, "Title", "PAUSED", at::pause_title);
  auto& resume = button(w, paused, "Resume", "RESUME", at::resume);
  bind(resume.onClick, *f.ui, "resume");
  auto& restart = button(w, paused, "Restart", "RESTART", at::restart);
  bind(restart.onClick, *f.ui, "loading_", {Value::text(opt.scene)});
  auto& home = button(w, paused, "Home", "HOME", at::pause_home);
  bind(home.onClick, *f.ui, "loading_", {Value::text(opt.menu_scene)});
  for (auto* b : {&resume, &restart, &home}) click_sound(f, *b);
  f.ui->pause = &paused;
  return {&paused, &resume};
}

SceneObject& place_loading_panel(World& w, RaceFrame& f, SceneObject& panels) {
  auto& loading = panel(w, panels, "Loading Panel", false);
  loading.get_component<ui::Image>()->color = {0, 0, 0, 1};
  label(w, loading, "Text", "LOADING...", layout::panels::loading);
  f.ui->loading = &loading;
  return loading;
}

// The complete, fail, pause and loading panels above the HUD. Esc pauses and resumes, Space
// fires the nitro. The panels over the race are pop-ups: the HUD behind them takes no keys, so
// Esc does nothing on the result and loading panels.
void place_panels(World& w, RaceFrame& f, const Hud& hud, const RaceFrameOptions& opt) {
  auto& panels = canvas(w, "Canvas", 10);
  auto& complete = place_complete_panel(w, f, panels, opt);
  auto& failed = place_fail_panel(w, f, panels, opt);
  const PausePanel paused = place_pause_panel(w, f, panels, opt);
  auto& loading = place_loading_panel(w, f, panels);
  for (auto* p : {&complete, &failed, paused.panel, &loading}) popup(*p, 0);
  key_shortcut(*hud.pause);
  key_shortcut(*paused.resume);
  key_shortcut(*hud.nitro, "space");
}

}  // namespace

SceneObject& make_player_car(World& w, int index, SceneObject* parent) {
  vehicle::CarSpec design = catalogue::car_spec(index);
  design.name = catalogue::car_object_name(index);
  design.root_tag = "Player";
  design.collider_tag = "Body1";
  design.layer = kCarLayer;
  auto& car = vehicle::build_car(w, design, parent);
  // Only a window shows it: a headless race spends nothing on it.
  if (w.device().drawn) car.add_component<vehicle::ContactShadow>().layer = kCarLayer;
  object(w, catalogue::car(index).title, car.child("Body"));
  // The level shown points it at its waypoints (CourseWaypoints).
  car.add_component<PositionCalculator>();
  auto& marker = object(w, "Map Marker", &car, Vec3(0, 50, 0));
  marker.set_local_scale(Vec3(9, 1, 9));
  auto& r = marker.add_component<render::MeshRenderer>();
  r.shape = render::Shape::cylinder;
  r.unlit = true;
  r.layer = kMarkerLayer;
  r.color = {0.2f, 1, 0.3f, 1};
  car.set_active(false);
  return car;
}

RaceFrame build_race_frame(World& w, const RaceFrameOptions& opt) {
  RaceFrame f = place_controllers(w, opt);
  place_cars(w, f);
  const Cameras cams = place_cameras(w, *f.game);
  place_ranker_and_sounds(w, f);
  const Hud hud = place_hud(w, f, cams);
  place_panels(w, f, hud, opt);
  bind(f.level->Oncomplete, *f.ui, "Success");
  if (opt.classic_chapter) bind(f.level->Oncomplete, *f.game, "Unlocknextlevel");
  bind(f.level->onfail, *f.ui, "fail");
  add_garage_customization(w);
  return f;
}

}  // namespace scenes
