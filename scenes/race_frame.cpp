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
#include "platform/vehicle/vehicle.h"
#include "scenes/catalogue.h"
#include "scenes/garage_race.h"

namespace scenes {

namespace {

// Where the map camera draws: a bare control (it draws nothing itself, so the map shows
// through) with a thin frame around its edge, pinned to the top right corner.
ui::Widget& minimap_frame(World& w, SceneObject& hud, Vec2 at, Vec2 size) {
  auto& o = object(w, "Minimap", &hud);
  auto& frame = o.add_component<ui::Widget>();
  frame.anchored_position = at;
  frame.size = size;
  frame.raycast_target = false;
  anchor_to(frame, Vec2(1, 1));
  const float t = 4;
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

// The race's result on a panel: place, car and laps or distance in a row per car (filled in by
// the level's RaceResult), and the race time under them.
ResultTable result_table(World& w, SceneObject& panel) {
  auto& o = object(w, "Result", &panel);
  auto& area = o.add_component<ui::Widget>();
  area.size = Vec2(900, 400);
  area.raycast_target = false;
  ResultTable t;
  label(w, o, "Place Caption", "PLACE", Vec2(-320, 140), 26).size = Vec2(180, 40);
  label(w, o, "Car Caption", "CAR", Vec2(-40, 140), 26).size = Vec2(340, 40);
  t.details_caption = &label(w, o, "Detail Caption", "", Vec2(290, 140), 26);
  t.details_caption->size = Vec2(320, 40);
  // A row for each car of the largest field.
  for (int i = 0; i < 4; ++i) {
    const float y = 85 - 55 * static_cast<float>(i);
    const std::string n = std::to_string(i + 1);
    t.places.emplace_back(&label(w, o, "Place " + n, "", Vec2(-320, y), 40));
    t.places.back()->size = Vec2(180, 55);
    t.names.emplace_back(&label(w, o, "Name " + n, "", Vec2(-40, y), 40));
    t.names.back()->size = Vec2(340, 55);
    t.details.emplace_back(&label(w, o, "Detail " + n, "", Vec2(290, y), 40));
    t.details.back()->size = Vec2(320, 55);
  }
  t.time = &label(w, o, "Race Time", "", Vec2(0, -150), 40);
  t.time->size = Vec2(900, 60);
  t.time->color = {1, 0.85f, 0.3f, 1};
  return t;
}

}  // namespace

SceneObject& make_player_car(World& w, int index, SceneObject* parent) {
  vehicle::CarSpec design = catalogue::car_spec(index);
  design.name = catalogue::car_object_name(index);
  design.root_tag = "Player";
  design.collider_tag = "Body1";
  design.layer = kCarLayer;
  auto& car = vehicle::build_car(w, design, parent);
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
  RaceFrame f;
  place_ad_manager(w);

  auto& gm_obj = object(w, "GameManager");
  auto& gm = gm_obj.add_component<GameManager>();
  auto& level_obj = object(w, "LEVEL");
  auto& level = level_obj.add_component<LEVEL>();
  auto& ui_obj = object(w, "UIManager");
  auto& uim = ui_obj.add_component<UIManager>();
  uim.scene_name = opt.menu_scene;
  f.game = &gm;
  f.level = &level;
  f.ui = &uim;

  // The world the race happens in, shown by the game manager at start-up.
  auto& env = object(w, "Environment");
  env.set_active(false);
  gm.env = &env;
  f.level_root = &object(w, "Levels");

  // Cars.
  auto& cars = object(w, "Cars");
  for (int i = 0; i < 6; ++i) {
    auto& car = make_player_car(w, i, &cars);
    gm.Cars.push_back(&car);
    f.cars.push_back(&car);
  }

  // Cameras.
  auto& chase = object(w, "Main Camera", nullptr, Vec3(0, 3, -8));
  gm.rcccam = &chase.add_component<vehicle::ChaseCamera>();
  auto& chase_view = chase.add_component<render::Camera>();
  // The map's markers are for the map alone.
  chase_view.cullingMask &= ~(1u << kMarkerLayer);
  // Courses are laid out around the origin: a high camera sees the whole race.
  auto& overview = object(w, "Overview Camera", nullptr, Vec3(0, 260, -300));
  overview.set_local_rotation(glm::quatLookAtLH(glm::normalize(Vec3(0, -260, 300)), Vec3(0, 1, 0)));
  auto& overview_view = overview.add_component<render::Camera>();
  overview_view.fieldOfView = 55;
  overview_view.farClip = 3000;
  overview_view.cullingMask &= ~(1u << kMarkerLayer);
  auto& map_cam = object(w, "Map Camera", nullptr, Vec3(0, 60, 0));
  map_cam.set_local_rotation(engine::quat_from_euler(Vec3(90, 0, 0)));
  auto& map_view = map_cam.add_component<render::Camera>();
  map_view.depth = 5;
  map_view.orthographic = true;
  map_view.orthographicSize = 120;
  // Drawn into the minimap's frame on the HUD (below), wherever the screen's shape puts it.
  auto& map_frame_follower = map_cam.add_component<render::ViewportFrame>();
  // The map shows the course and who is where on it (the cars' markers), not the trees and
  // houses beside it nor the cars themselves.
  map_view.cullingMask &= ~((1u << kSceneryLayer) | (1u << kCarLayer));
  gm.map_cam = &map_cam;
  gm.offset = Vec3(0, 150, 0);

  // Standings of the cars of whichever level is shown.
  auto& ranker = object(w, "WayPointCalculator").add_component<WayPointCalculator>();
  ranker.NamesForPlayer = {"Viper", "Blaze", "Ghost", "You"};

  // Interface sounds.
  auto& sounds = object(w, "Interface Sounds");
  gm.button_click_sound = &sound(w, sounds, "Click Sound", "click");
  gm.succ = &sound(w, sounds, "Success Sound", "success");
  gm.fail = &sound(w, sounds, "Fail Sound", "fail");
  uim.loos = gm.fail;

  // HUD.
  auto& hud_canvas = canvas(w, "HUD Canvas", 0);
  f.hud = &hud_canvas;
  for (int i = 0; i < 6; ++i) {
    auto& car_hud = object(w, "Car " + std::to_string(i + 1) + " HUD", &hud_canvas);
    gm.playerscanvas.push_back(&car_hud);
    // At the head of the level HUD's column of places, where a distance race shows the
    // player's place.
    auto& pos = label(w, car_hud, "Position", "", Vec2(-760, 330), 44);
    anchor_to(pos, Vec2(0, 1));
    gm.player_position_text.push_back(&pos);
  }
  // Every control keeps to its corner of the screen at any screen shape: the pause button and
  // the minimap at the top right, the driving controls at the bottom right.
  auto& map_frame = minimap_frame(w, hud_canvas, Vec2(630, 380), Vec2(340, 260));
  map_frame_follower.frame = &map_frame;
  auto& gas = object(w, "Gas Pedal", &hud_canvas);
  auto& gas_widget = gas.add_component<ui::Image>();
  gas_widget.anchored_position = Vec2(820, -400);
  gas_widget.size = Vec2(160, 220);
  gas_widget.color = {0.08f, 0.09f, 0.12f, 0.6f};
  anchor_to(gas_widget, Vec2(1, 0));
  label(w, gas, "Caption", "GAS", Vec2(0, 0), 40);
  gm.acclelerate = &gas.add_component<vehicle::TouchControl>();
  for (auto* car : f.cars) vehicle::controller_of(*car)->gas = gm.acclelerate;

  // Nitro: the bar holds the boost control down while it drains; the button starts it.
  auto& boost = object(w, "Boost Control", &hud_canvas);
  auto& boost_control = boost.add_component<vehicle::TouchControl>();
  boost_control.role = vehicle::TouchControl::Role::boost;
  for (auto* car : f.cars) vehicle::controller_of(*car)->boost = &boost_control;
  auto& nitro_obj = object(w, "Nitro", &hud_canvas);
  auto& nitro = nitro_obj.add_component<nitro_bar_manager>();
  auto& bar_obj = object(w, "Nitro Bar", &hud_canvas);
  auto& bar = bar_obj.add_component<ui::Slider>();
  bar.anchored_position = Vec2(560, -470);
  bar.size = Vec2(420, 36);
  bar.value = 1;
  bar.interactable = false;
  bar.color = {0.2f, 0.7f, 1, 1};
  anchor_to(bar, Vec2(1, 0));
  nitro.slid = &bar;
  auto& nitro_button = button(w, hud_canvas, "Nitro Button", "NITRO", Vec2(600, -380), Vec2(200, 90));
  anchor_to(nitro_button, Vec2(1, 0));
  bind(nitro_button.onClick, nitro, "Setcheck", {engine::Value::boolean(true)});
  // The bar only re-enables the button when full; the button locks itself when pressed.
  bind(nitro_button.onClick, nitro_button, "SetInteractable", {engine::Value::boolean(false)});
  nitro.nitro = &nitro_button;
  nitro.refrenceofnitro = &boost_control;
  nitro.cam = gm.rcccam;
  for (const char* name : {"Flame Left", "Flame Right", "Glow Left", "Glow Right"}) {
    auto& a = object(w, name, &hud_canvas).add_component<anim::Animator>();
    if (!nitro.anim1)
      nitro.anim1 = &a;
    else if (!nitro.anim2)
      nitro.anim2 = &a;
    else if (!nitro.anim3)
      nitro.anim3 = &a;
    else
      nitro.anim4 = &a;
  }

  // The speed, small in the bottom left corner, on a canvas of its own: it belongs to the view
  // from behind the car.
  auto& chase_canvas = canvas(w, "Chase HUD", 0);
  auto& speedometer = chase_canvas.add_component<Speedometer>();
  speedometer.obj = &gm;
  speedometer.txt = &label(w, chase_canvas, "Speed", "0", Vec2(-800, -360), 72);
  anchor_to(*speedometer.txt, Vec2(0, 0));
  anchor_to(label(w, chase_canvas, "Speed Unit", "KM/H", Vec2(-800, -415), 28), Vec2(0, 0));

  // "1" and "2" swap between the chase camera and the overview. The overview drops the speed;
  // the controls, the places, the clock and the minimap stay, on canvases it leaves alone.
  auto& switcher = object(w, "Camera Switch").add_component<SwitchCamera>();
  switcher.camera1 = &chase_view;
  switcher.camera2 = &overview_view;
  switcher.MyCanvas = &chase_canvas;

  auto click = [&](ui::Button& b) { bind(b.onClick, *gm.button_click_sound, "Play"); };
  auto& pause_button = button(w, hud_canvas, "Pause Button", "II", Vec2(880, 470), Vec2(110, 110));
  anchor_to(pause_button, Vec2(1, 1));
  bind(pause_button.onClick, uim, "onpuseclick");
  click(pause_button);

  // How the cars steer, small in the bottom left corner.
  auto& steering = object(w, "Steering Mode", &hud_canvas).add_component<SteeringModeText>();
  steering.txt = &label(w, steering.object(), "Text", "", Vec2(-740, -495), 28);
  anchor_to(*steering.txt, Vec2(0, 0));
  // Text over the 3D view is outlined, to read the same over sky, snow and road.
  outline_labels(hud_canvas);
  outline_labels(chase_canvas);

  // Panels, above the HUD.
  auto& panels = canvas(w, "Canvas", 10);
  using engine::Value;
  auto& complete = panel(w, panels, "Complete Panel", false);
  label(w, complete, "Title", "LEVEL COMPLETE", Vec2(0, 340), 72);
  auto& coins = complete.add_component<coin_collection>();
  coins.min = 0;
  coins.max = 500;
  coins.txt = &label(w, complete, "Reward", "000", Vec2(0, 240), 56);
  label(w, complete, "Reward Caption", "COINS", Vec2(0, 195), 26);
  f.results.push_back(result_table(w, complete));
  auto& cont = button(w, complete, "Continue", "CONTINUE", Vec2(220, -250));
  static const char* kContinue[3] = {"continuelondon", "continueshangai", "continueCapetown"};
  if (opt.continue_env >= 0 && opt.continue_env < 3)
    bind(cont.onClick, uim, kContinue[opt.continue_env]);
  else
    bind(cont.onClick, uim, "loading_", {Value::text(opt.menu_scene)});
  click(cont);
  auto& doubled = button(w, complete, "Double Reward", "2X REWARD", Vec2(-220, -250));
  bind(doubled.onClick, uim, "reward2x");
  click(doubled);
  uim.comp_pannel = &complete;

  auto& failed = panel(w, panels, "Fail Panel", false);
  label(w, failed, "Title", "LEVEL FAILED", Vec2(0, 340), 72);
  f.results.push_back(result_table(w, failed));
  auto& retry = button(w, failed, "Retry", "RETRY", Vec2(-360, -250));
  bind(retry.onClick, uim, "loading_", {Value::text(opt.scene)});
  auto& skip = button(w, failed, "Skip", "SKIP", Vec2(0, -250));
  bind(skip.onClick, uim, "skip");
  auto& fail_home = button(w, failed, "Home", "HOME", Vec2(360, -250));
  bind(fail_home.onClick, uim, "loading_", {Value::text(opt.menu_scene)});
  for (auto* b : {&retry, &skip, &fail_home}) click(*b);
  uim.fail_pannel = &failed;

  auto& paused = panel(w, panels, "Pause Panel", false);
  label(w, paused, "Title", "PAUSED", Vec2(0, 300), 72);
  auto& resume = button(w, paused, "Resume", "RESUME", Vec2(0, 0));
  bind(resume.onClick, uim, "resume");
  auto& restart = button(w, paused, "Restart", "RESTART", Vec2(-360, -200));
  bind(restart.onClick, uim, "loading_", {Value::text(opt.scene)});
  auto& pause_home = button(w, paused, "Home", "HOME", Vec2(360, -200));
  bind(pause_home.onClick, uim, "loading_", {Value::text(opt.menu_scene)});
  for (auto* b : {&resume, &restart, &pause_home}) click(*b);
  uim.pause = &paused;

  auto& loading = panel(w, panels, "Loading Panel", false);
  loading.get_component<ui::Image>()->color = {0, 0, 0, 1};
  label(w, loading, "Text", "LOADING...", Vec2(0, 0), 64);
  uim.loading = &loading;

  // Esc pauses and resumes, Space fires the nitro. The panels over the race are pop-ups: the
  // HUD behind them takes no keys, so Esc does nothing on the result and loading panels.
  for (auto* p : {&complete, &failed, &paused, &loading}) popup(*p, 0);
  key_shortcut(pause_button);
  key_shortcut(resume);
  key_shortcut(nitro_button, "space");

  // Race events.
  bind(level.Oncomplete, uim, "Success");
  if (opt.classic_chapter) bind(level.Oncomplete, gm, "Unlocknextlevel");
  bind(level.onfail, uim, "fail");
  add_garage_customization(w);
  return f;
}

}  // namespace scenes
