#include "scenes/race_frame.h"

#include "platform/engine/reflect.h"
#include "platform/vehicle/vehicle.h"

namespace scenes {

namespace {

const char* kCarNames[6] = {"Street Racer", "Coupe", "Muscle", "Rally", "Supercar", "Hypercar"};

}  // namespace

SceneObject& make_player_car(World& w, int index, SceneObject* parent) {
  auto& car = object(w, std::string("Player Car ") + std::to_string(index + 1), parent);
  car.set_tag("Player");
  auto& controller = car.add_component<vehicle::CarController>();
  controller.maxspeed = 150.0f + 10.0f * static_cast<float>(index);
  auto& body = object(w, "Body", &car);
  body.set_tag("Body");
  auto& sounds = object(w, "All Audio Sources", &car);
  auto& engine_sound = sound(w, sounds, "Engine Sound", "engine");
  engine_sound.loop = true;
  sound(w, sounds, "Skid Sound", "skid");
  object(w, kCarNames[index % 6], &body);
  car.set_active(false);
  return car;
}

RaceFrame build_race_frame(World& w, const RaceFrameOptions& opt) {
  RaceFrame f;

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
  auto& map_cam = object(w, "Map Camera", nullptr, Vec3(0, 60, 0));
  map_cam.set_local_rotation(engine::quat_from_euler(Vec3(90, 0, 0)));
  gm.map_cam = &map_cam;
  gm.offset = Vec3(0, 60, 0);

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
    auto& pos = label(w, car_hud, "Position", "", Vec2(-820, 470), 48);
    gm.player_position_text.push_back(&pos);
  }
  auto& gas = object(w, "Gas Pedal", &hud_canvas);
  auto& gas_widget = gas.add_component<ui::Image>();
  gas_widget.anchored_position = Vec2(820, -400);
  gas_widget.size = Vec2(160, 220);
  gm.acclelerate = &gas.add_component<vehicle::TouchControl>();
  for (auto* car : f.cars) vehicle::controller_of(*car)->gas = gm.acclelerate;

  auto click = [&](ui::Button& b) { bind(b.onClick, *gm.button_click_sound, "Play"); };
  auto& pause_button = button(w, hud_canvas, "Pause Button", "II", Vec2(880, 470), Vec2(110, 110));
  bind(pause_button.onClick, uim, "onpuseclick");
  click(pause_button);

  // Panels, above the HUD.
  auto& panels = canvas(w, "Canvas", 10);
  using engine::Value;
  auto& complete = panel(w, panels, "Complete Panel", false);
  label(w, complete, "Title", "LEVEL COMPLETE", Vec2(0, 300), 72);
  label(w, complete, "Reward", "+500", Vec2(0, 150), 56);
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
  label(w, failed, "Title", "LEVEL FAILED", Vec2(0, 300), 72);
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

  // Race events.
  bind(level.Oncomplete, uim, "Success");
  if (opt.classic_chapter) bind(level.Oncomplete, gm, "Unlocknextlevel");
  bind(level.onfail, uim, "fail");
  return f;
}

}  // namespace scenes
