// The environment choice and one level list per environment: London (chapter index 0),
// Shanghai (1) and Cape Town (2) with five levels and their lock markers each, and the
// downloadable Winter and Desert environments (3) on a small level map.
#include "game/garage/DownloadLevelChoice.h"
#include "game/garage/Uiwaypoint.h"
#include "platform/anim/animator.h"
#include "scenes/effects_pieces.h"
#include "scenes/garage_parts.h"
#include "scenes/tracks.h"

namespace scenes::garage_scene {

namespace {

using engine::Color;
using engine::Value;

const char* race_text(Race r) {
  switch (r) {
    case Race::lap_vs2:
      return "LAPS VS 2";
    case Race::lap_vs1:
      return "LAPS VS 1";
    case Race::lap_alone:
      return "TIME TRIAL";
    case Race::distance_vs1:
      return "CHECKPOINTS VS 1";
    case Race::distance_vs3:
      return "CHECKPOINTS VS 3";
    case Race::position_vs3:
      return "CHECKPOINTS VS 3";
  }
  return "";
}

struct City {
  const char* title;
  const char* scene;
  const char* choose;  // stores the level index
  const char* load;    // loads the race scene
  Color color;
  CanvasManager::Objects CanvasManager::*locks;
  CanvasManager::Buttons CanvasManager::*buttons;
};

const City kCities[3] = {
    {"LONDON",
     "London",
     "SelectLondonLevel",
     "SetEnvironmentLondon",
     {0.75f, 0.15f, 0.2f, 1},
     &CanvasManager::londonLevelLocks,
     &CanvasManager::londonLevelButtons},
    {"SHANGHAI",
     "Shanghai",
     "SelectShangaiLevel",
     "SetEnvironmentShangai",
     {0.85f, 0.55f, 0.1f, 1},
     &CanvasManager::Shangailevellock,
     &CanvasManager::shangailevelbtn},
    {"CAPE TOWN",
     "CapeTown",
     "SelectCapetownLevel",
     "SetEnvironmentCapetown",
     {0.15f, 0.55f, 0.75f, 1},
     &CanvasManager::capetownlevellock,
     &CanvasManager::capetownlevelbutton},
};

// Level lists and the environment choice cover the screen below the top bar, which stays in
// reach for the back button.
namespace layout = garage_layout;

SceneObject& level_panel(Garage& g, const std::string& name, const std::string& title) {
  auto& p = panel(g.w, *g.canvas, name, false, layout::levels::below_top_bar);
  p.get_component<ui::Image>()->color = {0.02f, 0.03f, 0.07f, 0.82f};
  caption(g.w, p, "Title", title, layout::levels::title);
  caption(g.w, p, "Hint", "WIN A LEVEL TO OPEN THE NEXT ONE", layout::levels::hint);
  return p;
}

void build_city(Garage& g, const City& city) {
  namespace at = layout::levels;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& p = level_panel(g, std::string(city.title) + " Levels", city.title);
  cm.LevelSelectionpanel.emplace_back(&p);
  auto courses = courses_of(city.scene);
  for (int i = 0; i < 5; ++i) {
    std::string kind =
        i < static_cast<int>(courses.size()) ? race_text(courses[static_cast<std::size_t>(i)].race) : "";
    auto& b = button(w, p, "Level " + std::to_string(i + 1), "", at::level(i));
    b.color = city.color;
    caption(w, b.object(), "Number", std::to_string(i + 1), at::number);
    caption(w, b.object(), "Kind", kind, at::kind);
    auto& best = add_level_best(g, b, city.scene, i, at::best, at::best_width);
    bind(b.onClick, cm, city.choose, {Value::integer(i)});
    bind(b.onClick, cm, city.load);
    (cm.*city.buttons).emplace_back(&b);
    // The lock covers the lower part of the button; a locked button reads as greyed out too.
    auto& lock = box(w, b.object(), "Lock", at::lock, {0.02f, 0.02f, 0.03f, 0.92f});
    caption(w, lock.object(), "Text", "LOCKED", at::lock_text);
    best.lock = &lock.object();
    (cm.*city.locks).emplace_back(&lock.object());
  }
}

// Winter and Desert: the level map marks where the player last raced; the winter button opens
// once the map's short wait has passed.
void build_downloads(Garage& g) {
  namespace at = layout::downloads;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& p = level_panel(g, "Winter Desert Levels", "WINTER & DESERT");
  cm.LevelSelectionpanel.emplace_back(&p);
  auto& chooser = object(w, "Download Level Choice").add_component<DownloadLevelChoice>();
  auto& map = object(w, "Level Map", &p);
  map.add_component<ui::Widget>().size = at::map;
  auto& waypoint = map.add_component<Uiwaypoint>();

  struct Env {
    const char* name;
    const char* scene;
    const char* text;
    float x;
    int level_lock;
    Color color;
  };
  const Env envs[2] = {
      {"Winter", "SampleScene", "WINTER\nSNOW CIRCUIT", at::winter_x, 0, {0.55f, 0.75f, 0.95f, 1}},
      {"Desert", "DesertEnv", "DESERT\nDUNE RUN", at::desert_x, 5, {0.9f, 0.7f, 0.35f, 1}}};
  std::vector<ui::Button*> buttons;
  for (const Env& e : envs) {
    auto& b = button(w, map, e.name, e.text, at::environment(e.x));
    b.color = e.color;
    if (auto* l = b.object().child("Text")->get_component<ui::Label>()) l->font_size = at::environment_font;
    bind(b.onClick, chooser, "SetLevelLock", {Value::integer(e.level_lock)});
    bind(b.onClick, cm, "LevelSelect");
    caption(w, b.object(), "Download", "DOWNLOADED ON FIRST PLAY", at::download_note);
    // At the top, dark on the light button.
    auto& best = add_level_best(g, b, e.scene, 0, at::best, at::best_width);
    best.placeTxt->color = best.lapTxt->color = {0.06f, 0.08f, 0.14f, 1};
    buttons.push_back(&b);
  }
  // Map points from the winter button to the desert button: the marker sits over the level of
  // "LevelLock" (the winter level at 0, the desert at 5, over the last point).
  std::vector<engine::Ref<SceneObject>> points;
  for (int k = 0; k < 5; ++k) {
    auto& dot = box(w, map, "Map Point " + std::to_string(k + 1), at::map_point(k), {1, 1, 1, 0.5f});
    points.emplace_back(&dot.object());
  }
  auto& marker = object(w, "Marker", &map);
  auto& marker_img = marker.add_component<ui::Image>();
  marker_img.anchored_position = at::marker.at;
  marker_img.size = at::marker.size;
  marker_img.color = {0.95f, 0.6f, 0.1f, 1};
  marker_img.raycast_target = false;
  marker.add_component<anim::Animator>();
  caption(w, marker, "Text", "LAST", at::marker_text);
  waypoint.set_map(points, &marker);

  auto& unlock = buttons[0]->object().add_component<anim::Animator>();
  unlock.set_enabled(false);
  waypoint.LockAnimator = {&unlock};
  waypoint.DestinatedTimeLock = {0.6f};
  buttons[0]->interactable = false;
  waypoint.LevelBtns = {buttons[0]};
}

}  // namespace

void build_levels(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  namespace at = layout::environments;
  auto& chapters = panel(w, *g.canvas, "Chapter Panel", false, layout::levels::below_top_bar);
  chapters.get_component<ui::Image>()->color = {0.02f, 0.03f, 0.07f, 0.82f};
  // Its opacity follows its depth scale, so it fades as it shrinks away.
  chapters.add_component<ui::CanvasGroup>();
  cm.ChapterPanel = &chapters;
  caption(w, chapters, "Title", "CHOOSE AN ENVIRONMENT", at::title);
  // The environments are a carousel: the one in the middle at full size, its neighbours
  // smaller at the sides; a swipe, the arrows or the scrollbar under them page it.
  SwipeList carousel = build_swipe_list(w, chapters, "Environments", at::spacing, false);
  carousel.items->get_component<ui::Widget>()->anchored_position = at::items;
  carousel.scrollbar->anchored_position = at::scrollbar.at;
  carousel.scrollbar->size = at::scrollbar.size;
  carousel.scrollbar->handle_size = 0.25f;
  const char* kCards[4] = {"LONDON\n\n5 LEVELS", "SHANGHAI\n\n5 LEVELS", "CAPE TOWN\n\n5 LEVELS",
                           "WINTER &\nDESERT\n\nDOWNLOAD"};
  const Color kColors[4] = {kCities[0].color, kCities[1].color, kCities[2].color, {0.6f, 0.7f, 0.85f, 1}};
  const char* kNames[4] = {"London", "Shanghai", "Cape Town", "Winter Desert"};
  for (int i = 0; i < 4; ++i) {
    auto& card = button(w, *carousel.items, kNames[i], kCards[i], at::card(i));
    card.color = kColors[i];
    if (auto* l = card.object().child("Text")->get_component<ui::Label>()) l->font_size = at::card_font;
    bind(card.onClick, cm, "SelectChapter", {Value::integer(i)});
    bind(card.onClick, g.sounds, "PlaySound", {Value::text("ButtonClick")});
  }
  auto& left = plain_button(w, chapters, "Previous", "<", at::previous);
  bind(left.onClick, *carousel.menu, "MoveLeft");
  auto& right = plain_button(w, chapters, "Next", ">", at::next);
  bind(right.onClick, *carousel.menu, "MoveRight");
  for (auto* b : {&left, &right}) bind(b->onClick, g.sounds, "PlaySound", {Value::text("ButtonClick")});
  // The scene's spare level panel: Play hides it, nothing shows it.
  cm.Levelpanel = &see_through_panel(w, *g.canvas, "Level Panel", false);
  for (const City& c : kCities) build_city(g, c);
  build_downloads(g);
}

}  // namespace scenes::garage_scene
