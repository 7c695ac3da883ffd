/*
 * Builds a classic chapter's race scene: the shared race frame first, then five inactive levels
 * under its level root, handed to the frame's game in level order.
 */
#include "scenes/chapters.h"

#include "scenes/race_frame.h"

namespace scenes {

namespace {

void build_chapter(World& w, const std::string& name) {
  RaceFrameOptions opt;
  opt.scene = name;
  opt.menu_scene = "ClassicMenu";
  opt.classic_chapter = true;
  RaceFrame f = build_race_frame(w, opt);
  for (int k = 0; k < 5; ++k) {
    auto& level = object(w, "Level " + std::to_string(k + 1), f.level_root);
    // The starts lie 10 units apart along z: level 1 at 0, level 5 at 40.
    object(w, "Start", &level, Vec3(0, 0.5f, static_cast<float>(k) * 10.0f));
    level.set_active(false);
    f.game->levels.push_back(&level);
  }
}

}  // namespace

void build_chapter1(World& w) {
  build_chapter(w, "Chapter1");
}

}  // namespace scenes
