#include "scenes/level_builder.h"

#include <cctype>
#include <cmath>
#include <random>

#include "game/core/TimeLineEvent.h"
#include "game/race/Ai_map_refrence.h"
#include "game/race/CourseWaypoints.h"
#include "game/race/Distance_measure.h"
#include "game/race/LapLead.h"
#include "game/race/Laping_distance_measure.h"
#include "game/race/PositionCalculator.h"
#include "game/race/RaceCues.h"
#include "game/race/RivalDifficulty.h"
#include "game/race/TIME.h"
#include "game/race/TriggerComplete.h"
#include "game/race/Trigger_for_one_tag.h"
#include "game/race/clock_time.h"
#include "game/race/complete_lap.h"
#include "game/race/lap_lodic_for1_enemy.h"
#include "game/race/lap_logic.h"
#include "game/race/position_with2_Enemies.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/car_effects.h"
#include "platform/vehicle/contact_shadow.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/waypoints.h"
#include "scenes/catalogue.h"
#include "scenes/course_arrows.h"
#include "scenes/course_direction.h"
#include "scenes/geometry.h"
#include "scenes/prop_stretches.h"
#include "scenes/race_history.h"
#include "scenes/race_hud_layout.h"
#include "scenes/race_layout.h"
#include "scenes/race_status.h"
#include "scenes/scenery.h"
#include "scenes/street_furniture.h"
#include "scenes/wild_scenery.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Value;
namespace hud_layout = race_hud_layout::hud;

const char* kRivalTags[3] = {"Enemy", "enemy1", "enemy2"};
using catalogue::kRivalNames;
const Color kRivalPaint[3] = {{0.15f, 0.15f, 0.17f, 1}, {0.95f, 0.95f, 0.97f, 1}, {0.2f, 0.6f, 0.85f, 1}};

int rivals_of(Race r) {
  switch (r) {
    case Race::lap_vs2:
      return 2;
    case Race::lap_vs1:
      return 1;
    case Race::lap_alone:
      return 0;
    case Race::distance_vs1:
      return 1;
    case Race::distance_vs3:
      return 3;
    case Race::position_vs3:
      return 3;
  }
  return 0;
}

bool is_distance(Race r) {
  return r == Race::distance_vs1 || r == Race::distance_vs3 || r == Race::position_vs3;
}

render::MeshRenderer& mesh(SceneObject& o, std::shared_ptr<const render::MeshData> data, Color c) {
  auto& r = o.add_component<render::MeshRenderer>();
  r.shape = render::Shape::mesh;
  r.mesh = std::move(data);
  r.color = c;
  return r;
}

void collide(SceneObject& o, const render::MeshData& m) {
  o.add_component<physics::MeshCollider>().set_mesh(m.positions, m.indices);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

ui::Label& hud_label(World& w, SceneObject& hud, std::string name, std::string caption, Vec2 at) {
  label(w, hud, name + " Caption", std::move(caption), at + hud_layout::counter_caption.at,
        hud_layout::counter_caption.font);
  return label(w, hud, std::move(name), "", at, hud_layout::counter_font);
}

// A lap counter reads 0 before its first lap rather than nothing.
ui::Label& lap_counter(World& w, SceneObject& hud, std::string name, std::string caption, Vec2 at) {
  ui::Label& l = hud_label(w, hud, std::move(name), std::move(caption), at);
  l.text = "0";
  return l;
}

// What the parts of one level share while it is built.
struct LevelBuild {
  World& w;
  RaceFrame& f;
  const Course& course;
  GameManager& gm;
  LEVEL& level;
  SceneObject& root;
  std::vector<Frame> line;  // the course's centre line; its first sample is the lap line
  Grid grid;
  vehicle::WaypointsContainer* waypoints = nullptr;
  std::vector<SceneObject*> rivals;
  SceneObject* hud = nullptr;
  engine::Event* finished = nullptr;  // the countdown running out
  SceneObject* race_obj = nullptr;
  SceneObject* lap_line = nullptr;
  audio::SoundSource* chime = nullptr;  // the player's lap
};

// The road, its kerbs and walls, and the start line.
SceneObject& build_track(World& w, SceneObject& root, const std::vector<Frame>& line, Look look) {
  auto& track = object(w, "Track", &root);
  const Palette& pal = palette(look);
  auto road = strip(line, -kRoadWidth / 2, kRoadWidth / 2, 0.02f);
  // What lies flat on the ground casts no shadow worth drawing into the shadow map.
  auto& asphalt = mesh(object(w, "Road", &track), share(road), tint_for_tile(pal.road));
  asphalt.castShadows = false;
  asphalt.atlasTile = "asphalt";
  collide(*track.child("Road"), road);
  auto kerb_left = strip(line, -kRoadWidth / 2 - 1.2f, -kRoadWidth / 2, 0.06f, {pal.kerb_a, pal.kerb_b}, 2);
  auto kerb_right = strip(line, kRoadWidth / 2, kRoadWidth / 2 + 1.2f, 0.06f, {pal.kerb_a, pal.kerb_b}, 2);
  for (auto* kerb : {&mesh(object(w, "Kerb Left", &track), share(kerb_left), Color{1, 1, 1, 1}),
                     &mesh(object(w, "Kerb Right", &track), share(kerb_right), Color{1, 1, 1, 1})}) {
    kerb->castShadows = false;
    kerb->atlasTile = "kerb";
  }
  for (float side : {-1.0f, 1.0f}) {
    auto barrier = wall(line, side * kWallOffset, 0, 1.2f);
    auto& o = object(w, side < 0 ? "Wall Left" : "Wall Right", &track);
    // Where the world is drawn, the roadside barriers show where the walls are.
    if (!w.device().drawn) mesh(o, share(barrier), tint_for_tile(pal.wall)).atlasTile = "concrete";
    collide(o, barrier);
  }
  auto& start_line = object(w, "Start Line", &track);
  mesh(start_line,
       share(strip(std::vector<Frame>{line[0], line[1]}, -kRoadWidth / 2, kRoadWidth / 2, 0.08f,
                   {Color{1, 1, 1, 1}, Color{0.05f, 0.05f, 0.05f, 1}}, 1)),
       Color{1, 1, 1, 1})
      .castShadows = false;
  return track;
}

// Waypoints for the standings and the computer drivers, every 16 m along the centre line.
void place_waypoints(LevelBuild& b) {
  auto& wp = object(b.w, "Waypoints Container", &b.root);
  auto& container = wp.add_component<vehicle::WaypointsContainer>();
  for (std::size_t i = 0; i < b.line.size(); i += 4) container.points.push_back(b.line[i].point);
  auto& waypoints_for_player = b.root.add_component<CourseWaypoints>();
  waypoints_for_player.container = &container;
  for (auto* car : b.f.cars)
    if (auto* calc = car->get_component<PositionCalculator>())
      waypoints_for_player.calculators.emplace_back(calc);
  b.waypoints = &container;
}

// The grid stands just past the lap line, so that a lap counter counts whole laps.
void place_start(LevelBuild& b) {
  const Slot pole = grid_slot(b.line, b.grid, 0);
  auto& start = object(b.w, "Start", &b.root, pole.position);
  start.set_rotation(pole.rotation);
  auto& placer = b.root.add_component<TimeLineEvent>();
  bind(placer.Onsatart, b.gm, "setplayerposition", {Value::of_object(&start)});
}

// The computer cars on the grid behind the player, their difficulty and their map markers.
void place_rivals(LevelBuild& b) {
  World& w = b.w;
  auto& rivals_root = object(w, "Computer Cars", &b.root);
  for (int k = 0; k < rivals_of(b.course.race); ++k) {
    vehicle::CarSpec design;
    design.name = kRivalNames[k];
    design.root_tag = "Ai";
    design.collider_tag = kRivalTags[k];
    design.paint = kRivalPaint[k];
    design.top_speed = 140.0f + 8.0f * static_cast<float>(k) + 4.0f * static_cast<float>(b.course.level);
    design.model = (k + b.course.level) % 6;
    design.layer = kCarLayer;
    auto& car = vehicle::build_car(w, design, &rivals_root);
    // Only a window shows it: a headless race spends nothing on it.
    if (w.device().drawn) car.add_component<vehicle::ContactShadow>().layer = kCarLayer;
    const Slot at = grid_slot(b.line, b.grid, k + 1);
    car.set_position(at.position);
    car.set_rotation(at.rotation);
    car.add_component<PositionCalculator>().waypointsContainer = b.waypoints;
    vehicle::add_computer_driver(car);
    b.rivals.push_back(&car);
  }
  auto& skill = b.root.add_component<RivalDifficulty>();
  for (auto* car : b.rivals) skill.cars.emplace_back(car);
  auto& markers = b.root.add_component<Ai_map_refrence>();
  for (auto* car : b.rivals) {
    markers.cars.push_back(car);
    auto& m = object(w, car->name() + " Marker", &b.root);
    m.set_local_scale(Vec3(8, 1, 8));
    auto& r = m.add_component<render::MeshRenderer>();
    r.shape = render::Shape::cylinder;
    r.unlit = true;
    r.layer = kMarkerLayer;
    r.color = {1, 0.2f, 0.2f, 1};
    markers.mesh.push_back(&m);
  }
}

// The level's clock on its HUD, counting down from the course's seconds as minutes and seconds
// or as plain seconds; after it runs out the finish line opens: crossing it records the place
// and hands the car to a computer driver for a lap of honour.
void place_countdown(LevelBuild& b, ui::Label& timer_label) {
  const Course& course = b.course;
  auto& timer_obj = object(b.w, "Countdown", &b.root);
  if (course.countdown == Countdown::clock) {
    auto& c = timer_obj.add_component<clock_time>();
    c.min = static_cast<float>(course.seconds / 60);
    c.sec = static_cast<float>(course.seconds % 60);
    c.time_txt = &timer_label;
    timer_label.text = ui::format_number(c.min, "00") + ":" + ui::format_number(c.sec, "00");
    bind(b.level.init, c, "SetCheck", {Value::boolean(true)});
    b.finished = &c.Oncountfinish;
  } else {
    auto& c = timer_obj.add_component<TIME>();
    c.time = static_cast<float>(course.seconds);
    c.time_txt = &timer_label;
    timer_label.text = std::to_string(course.seconds);
    bind(b.level.init, c, "SetCheck", {Value::boolean(true)});
    b.finished = &c.Oncountfinish;
  }
  // The start tone and the last seconds' beeps, on sources of their own beside the level's
  // interface sounds.
  auto& cues_obj = object(b.w, "Race Cues", &b.root);
  auto& cues = timer_obj.add_component<RaceCues>();
  cues.start = &sound(b.w, cues_obj, "Start Tone", "start tone");
  cues.beep = &sound(b.w, cues_obj, "Countdown Beep", "countdown beep");
  b.chime = &sound(b.w, cues_obj, "Lap Chime", "lap chime");
  if (auto* c = timer_obj.get_component<clock_time>()) cues.clock = c;
  if (auto* c = timer_obj.get_component<TIME>()) cues.seconds = c;
  auto& finish = gate(b.w, b.root, "Finish", b.line[0], 6);
  finish.add_component<TriggerComplete>();
  finish.set_active(false);
  bind(*b.finished, finish, "SetActive", {Value::boolean(true)});
}

// A line at the top of the HUD that says in words who is ahead in a lap race; on a dark band,
// so that it reads the same over sky, snow and buildings.
LapLead& lap_lead_line(LevelBuild& b) {
  auto& lead = b.race_obj->add_component<LapLead>();
  auto& band = panel(b.w, *b.hud, "Lap Lead Band", true, hud_layout::lap_lead_band);
  band.get_component<ui::Image>()->color = {0.03f, 0.04f, 0.06f, 0.6f};
  lead.label = &label(b.w, band, "Lap Lead", "", hud_layout::lap_lead);
  return lead;
}

// The crossings of the lap line by the car whose collider has `tag`, counted only in the course
// direction; the player's own crossings ring the lap chime.
engine::Event& lap_gate(LevelBuild& b, const char* tag) {
  for (std::size_t k = 0; k < b.rivals.size(); ++k)
    if (std::string_view(tag) == kRivalTags[k])
      return lap_line_crossings(b.w, *b.lap_line, tag, b.gm, b.rivals[k], kRivalNames[k]);
  engine::Event& player = lap_line_crossings(b.w, *b.lap_line, tag, b.gm, nullptr, "Player");
  bind(player, *b.chime, "Play");
  return player;
}

// Every lap race gives its results when the clock runs out and silences its cars in a pause.
void wire_lap_results(LevelBuild& b, engine::Component& race) {
  bind(*b.finished, race, "results");
  bind(b.level.onpause, race, "soundsoff");
  bind(b.level.pause_end, race, "soundson");
}

// Lap counters: the race component decides for the smallest counter, so each car's lap raises
// its rivals' counters; the smallest counter is then the car with the most laps. Each counter's
// caption says whose laps it adds up.
engine::Component& build_laps_against_two(LevelBuild& b) {
  auto& r = b.race_obj->add_component<lap_logic>();
  r.obj = &b.gm;
  r.Enemy_vehical1 = b.rivals[0];
  r.Enemy_vehical2 = b.rivals[1];
  const std::string viper = upper(kRivalNames[0]), blaze = upper(kRivalNames[1]);
  r.player_txt =
      &lap_counter(b.w, *b.hud, "Rival Laps You", viper + " + " + blaze + " LAPS", hud_layout::column_row(0));
  r.enemy1_txt =
      &lap_counter(b.w, *b.hud, "Rival Laps 1", "YOU + " + blaze + " LAPS", hud_layout::column_row(1));
  r.enemy2_txt =
      &lap_counter(b.w, *b.hud, "Rival Laps 2", "YOU + " + viper + " LAPS", hud_layout::column_row(2));
  auto& lead = lap_lead_line(b);
  lead.race = &r;
  lead.rivals = {kRivalNames[0], kRivalNames[1]};
  auto& p = lap_gate(b, "Body1");
  bind(p, r, "setenemy1");
  bind(p, r, "setenemy2");
  auto& e1 = lap_gate(b, kRivalTags[0]);
  bind(e1, r, "Setplayer");
  bind(e1, r, "setenemy2");
  auto& e2 = lap_gate(b, kRivalTags[1]);
  bind(e2, r, "Setplayer");
  bind(e2, r, "setenemy1");
  wire_lap_results(b, r);
  return r;
}

engine::Component& build_laps_against_one(LevelBuild& b) {
  auto& r = b.race_obj->add_component<lap_lodic_for1_enemy>();
  r.obj = &b.gm;
  r.Enemy_vehical1 = b.rivals[0];
  // Crossed counters: the label of each car shows the laps of the other.
  r.player_txt =
      &lap_counter(b.w, *b.hud, "Laps Rival", upper(kRivalNames[0]) + " LAPS", hud_layout::column_row(1));
  r.enemy1_txt = &lap_counter(b.w, *b.hud, "Laps You", "YOUR LAPS", hud_layout::column_row(0));
  auto& lead = lap_lead_line(b);
  lead.race_for1 = &r;
  lead.rivals = {kRivalNames[0]};
  bind(lap_gate(b, "Body1"), r, "setenemy1");
  bind(lap_gate(b, kRivalTags[0]), r, "Setplayer");
  wire_lap_results(b, r);
  return r;
}

engine::Component& build_laps_alone(LevelBuild& b) {
  auto& r = b.race_obj->add_component<complete_lap>();
  r.obj = &b.gm;
  r.player_txt = &lap_counter(b.w, *b.hud, "Laps", "LAPS: FINISH EXACTLY 2", hud_layout::column_row(0));
  bind(lap_gate(b, "Body1"), r, "Setplayer");
  wire_lap_results(b, r);
  return r;
}

engine::Component& build_lap_race(LevelBuild& b) {
  if (b.course.race == Race::lap_vs2) return build_laps_against_two(b);
  if (b.course.race == Race::lap_vs1) return build_laps_against_one(b);
  return build_laps_alone(b);
}

// A distance race's place row in the HUD's column.
ui::Label& place_row(LevelBuild& b, const char* name, const char* caption, int row) {
  return hud_label(b.w, *b.hud, name, caption, hud_layout::column_row(row));
}

// Each checkpoint reached sets the car's next target and rings the chime; the race starts with
// the level and gives its results when the clock runs out.
void wire_checkpoints(LevelBuild& b, const Checkpoints& checkpoints, engine::Component& race) {
  for (auto* cp : checkpoints.gates) {
    bind(cp->get_component<Trigger_for_one_tag>()->OnEnter, race, "SetTarget");
    bind(cp->get_component<Trigger_for_one_tag>()->OnEnter, *b.chime, "Play");
  }
  chain_checkpoints(checkpoints);
  bind(b.level.init, race, "setStart", {Value::boolean(true)});
  bind(*b.finished, race, "Results");
}

// A won race goes up in fireworks and confetti, around the camera that follows the player.
void place_celebration(LevelBuild& b, std::vector<engine::Ref<anim::Particles>>& into) {
  auto& show = object(b.w, "Fireworks", &b.root, b.line[0].point + Vec3(0, 12, 0));
  SceneObject* camera = b.w.find_object("Main Camera");
  auto& fireworks = show.add_component<anim::Particles>();
  fireworks.show = anim::Show::fireworks;
  // Covering, not adding light: by day a shell added onto a pale sky would hardly show.
  fireworks.blend = anim::Blend::soft;
  fireworks.budget = 500;
  fireworks.gravity = Vec3(0, -3.5f, 0);
  fireworks.drag = 0.9f;
  fireworks.stretch = 0.06f;
  fireworks.around = camera;
  auto& confetti = show.add_component<anim::Particles>();
  confetti.show = anim::Show::confetti;
  confetti.budget = 300;
  confetti.drag = 0.6f;
  confetti.around = camera;
  into.emplace_back(&fireworks);
  into.emplace_back(&confetti);
}

engine::Component& build_distance_against_one(LevelBuild& b, const Checkpoints& checkpoints) {
  auto& r = b.race_obj->add_component<Distance_measure>();
  place_celebration(b, r.particles);
  r.obj = &b.gm;
  r.targets = checkpoints.targets;
  r.player2 = b.rivals[0];
  r.Enemy_vehical = b.rivals[0];
  r.p2 = &place_row(b, "Place Rival", kRivalNames[0], 1);
  // The player's place is the player car's own label, which the race frame puts here.
  label(b.w, *b.hud, "Place You Caption", "YOU", hud_layout::column_row(0) + hud_layout::counter_caption.at,
        hud_layout::counter_caption.font);
  wire_checkpoints(b, checkpoints, r);
  bind(b.level.onpause, r, "Onpause");
  bind(b.level.pause_end, r, "Onpause_end");
  return r;
}

// The two four-car races track the same cars; they differ in their rivals' field names, their
// pause operations and the fireworks.
template <class Race4>
void track_four_cars(LevelBuild& b, const Checkpoints& checkpoints, Race4& r) {
  r.obj = &b.gm;
  r.targets = checkpoints.targets;
  r.player2 = b.rivals[0];
  r.player3 = b.rivals[1];
  r.player4 = b.rivals[2];
  r.p1 = &place_row(b, "Place You", "YOU", 0);
  r.p2 = &place_row(b, "Place Rival 1", kRivalNames[0], 1);
  r.p3 = &place_row(b, "Place Rival 2", kRivalNames[1], 2);
  r.p4 = &place_row(b, "Place Rival 3", kRivalNames[2], 3);
  wire_checkpoints(b, checkpoints, r);
}

engine::Component& build_distance_against_three(LevelBuild& b, const Checkpoints& checkpoints) {
  auto& r = b.race_obj->add_component<Laping_distance_measure>();
  r.Enemy_vehical1 = b.rivals[0];
  r.Enemy_vehical2 = b.rivals[1];
  r.Enemy_vehical3 = b.rivals[2];
  track_four_cars(b, checkpoints, r);
  bind(b.level.onpause, r, "soundoff");
  bind(b.level.pause_end, r, "soundon");
  return r;
}

engine::Component& build_positions_against_three(LevelBuild& b, const Checkpoints& checkpoints) {
  auto& r = b.race_obj->add_component<position_with2_Enemies>();
  r.Enemy_vehical = b.rivals[0];
  r.Enemy_vehical1 = b.rivals[1];
  r.Enemy_vehical2 = b.rivals[2];
  place_celebration(b, r.particles);
  track_four_cars(b, checkpoints, r);
  bind(b.level.onpause, r, "Onpause");
  bind(b.level.pause_end, r, "Onpause_end");
  return r;
}

// A distance race: checkpoints along the course, and the places by distance on the HUD.
engine::Component& build_distance_race(LevelBuild& b) {
  const Checkpoints checkpoints =
      build_checkpoints(b.w, b.root, b.line, b.grid.first_checkpoint, b.course.seconds);
  if (b.course.race == Race::distance_vs1) return build_distance_against_one(b, checkpoints);
  if (b.course.race == Race::distance_vs3) return build_distance_against_three(b, checkpoints);
  return build_positions_against_three(b, checkpoints);
}

}  // namespace

SceneObject& build_level(World& w, RaceFrame& f, const Course& course, Look look) {
  auto& root = object(w, "Level " + std::to_string(course.level + 1), f.level_root);
  LevelBuild b{w, f, course, *f.game, *f.level, root, centre_line(course.points, 4), {}, nullptr, {}};
  b.grid = lay_out_grid(b.line, is_distance(course.race));

  auto& track = build_track(w, root, b.line, look);
  auto& surface = track.add_component<vehicle::RoadSurface>();
  // Snow dusts the Winter road; the Desert's sand and the city's gravel lie off it.
  surface.spray = look == Look::winter ? vehicle::Spray::snow : vehicle::Spray::none;
  const auto seed = static_cast<unsigned>(course.level * 131 + 7);
  PropStretches props(w, b.line);
  CourseFurniture furniture;
  if (w.device().drawn) {
    furniture = place_course_furniture(w, track, props, b.line, look, b.grid.front, seed + 1);
    place_wild_scenery(w, track, props, b.line, look, seed + 2, furniture.clearings);
  }
  props.finish(place_scenery(w, root, b.line, kRoadWidth / 2 + 8, look, seed, props, furniture.clearings));
  place_waypoints(b);
  place_arrow_markings(w, track, b.line, b.grid.front);
  place_start(b);
  place_rivals(b);

  // The level's own HUD: its timer and counters, shown only while the level is.
  auto& hud = canvas(w, "Level HUD", 1);
  hud.set_parent(&root);
  b.hud = &hud;
  auto& timer_label = hud_label(w, hud, "Timer", "TIME", hud_layout::timer);
  place_wrong_way(w, root, hud, b.gm, *b.waypoints);
  place_countdown(b, timer_label);

  b.race_obj = &object(w, "Race", &root);
  b.lap_line = &gate(w, root, "Lap Line", b.line[0]);
  engine::Component& race = is_distance(course.race) ? build_distance_race(b) : build_lap_race(b);

  std::vector<std::string> rival_names(kRivalNames, kRivalNames + b.rivals.size());
  place_race_status(w, f, hud, *b.race_obj, race, course.race, rival_names);
  // The level's HUD keeps to the top of the screen, its column of counters or places to the
  // left edge, at any screen shape; its text is outlined against the sky.
  anchor_controls(hud, 1);
  outline_labels(hud);
  place_race_record(root, b.level, course);
  root.set_active(false);
  return root;
}

}  // namespace scenes
