/*
 * Builds the race scenes from three recipes: garage cities, classic chapters and single-course
 * environments. Each recipe starts the recording and builds the shared race frame, then builds one
 * root per course, and wires the replay last, once the roots exist. The recipes differ in who
 * holds the real roots: a city's own level component, the game manager's list, or just a local
 * vector.
 */
#include "scenes/race_scenes.h"

#include "game/garage/Shangailevels.h"
#include "game/garage/capetownlevels.h"
#include "game/garage/londonlevels.h"
#include "scenes/level_builder.h"
#include "scenes/menu_music.h"
#include "scenes/online_pieces.h"
#include "scenes/race_replay.h"

namespace scenes {

namespace {

// The roots come out in the order courses_of lists the courses; place_race_replay relies on that
// being level order, so don't sort or filter them here.
std::vector<engine::Ref<SceneObject>> build_levels(World& w, RaceFrame& f, const std::string& scene,
                                                   Look look) {
  std::vector<engine::Ref<SceneObject>> roots;
  for (const auto& course : courses_of(scene)) roots.emplace_back(&build_level(w, f, course, look));
  return roots;
}

// The recording has to begin before build_race_frame, whose parts may read the saved state. An env
// of -1 is passed by the scenes that are not one of the three cities, which use 0 to 2.
RaceFrame frame(World& w, const std::string& scene, const std::string& menu, bool chapter, int env) {
  begin_race_recording(w, scene);
  hear_race_music(scene, chapter);
  RaceFrameOptions opt;
  opt.scene = scene;
  opt.menu_scene = menu;
  opt.classic_chapter = chapter;
  opt.continue_env = env;
  return build_race_frame(w, opt);
}

// Level contents are a classic-chapter notion; elsewhere the game manager gets empty roots to
// show, and the scene's own level component picks the course.
void placeholder_levels(World& w, RaceFrame& f) {
  for (int k = 0; k < 5; ++k) {
    auto& root = object(w, "Placeholder Level " + std::to_string(k + 1), f.level_root);
    root.set_active(false);
    f.game->levels.emplace_back(&root);
  }
}

// The member pointer lets one template serve three components whose root lists have different
// names: for London, levels.*roots is levels.londonlevel.
template <class LevelComponent>
void build_city(World& w, const std::string& scene, int env, Look look,
                std::vector<engine::Ref<SceneObject>> LevelComponent::*roots) {
  RaceFrame f = frame(w, scene, "Garage", false, env);
  placeholder_levels(w, f);
  auto& levels = object(w, "Levels Loader").add_component<LevelComponent>();
  levels.*roots = build_levels(w, f, scene, look);
  place_race_replay(w, f, scene, levels.*roots);
}

void build_chapter(World& w, const std::string& scene, Look look) {
  RaceFrame f = frame(w, scene, "ClassicMenu", true, -1);
  // The real roots go straight into the game manager's list, so no placeholders are added first.
  f.game->levels = build_levels(w, f, scene, look);
  place_race_replay(w, f, scene, f.game->levels);
}

// The downloadable environments have one course, always shown, and the downloaded scenery
// around it.
void build_single(World& w, const std::string& scene, Look look, bool desert) {
  RaceFrame f = frame(w, scene, "Garage", false, -1);
  placeholder_levels(w, f);
  auto roots = build_levels(w, f, scene, look);
  // No level component is added here to pick a course, so the roots are switched on directly.
  for (auto& r : roots) r->set_active(true);
  build_environment_scenery(w, desert);
  place_race_replay(w, f, scene, roots);
}

}  // namespace

void build_london(World& w) {
  build_city<londonlevels>(w, "London", 0, Look::london, &londonlevels::londonlevel);
}
void build_shanghai(World& w) {
  build_city<Shangailevels>(w, "Shanghai", 1, Look::shanghai, &Shangailevels::shangailevels);
}
void build_capetown(World& w) {
  build_city<capetownlevels>(w, "CapeTown", 2, Look::capetown, &capetownlevels::capelevels);
}
void build_chapter1(World& w) {
  build_chapter(w, "Chapter1", Look::countryside);
}
void build_chapter2(World& w) {
  build_chapter(w, "Chapter2", Look::hills);
}
void build_winter(World& w) {
  build_single(w, "SampleScene", Look::winter, false);
}
void build_desert(World& w) {
  build_single(w, "DesertEnv", Look::desert, true);
}

}  // namespace scenes
