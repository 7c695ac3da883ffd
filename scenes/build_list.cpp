/*
 * Ties each build index and scene name to the function that builds the scene; other code refers to
 * scenes by these exact names, such as "Garage" in the classic menu's link.
 */
#include "scenes/build_list.h"

#include "scenes/menu_scenes.h"
#include "scenes/race_scenes.h"

namespace scenes {

void add_build_list(engine::SceneList& list) {
  list.add(0, "Splash", build_splash);
  list.add(1, "Garage", build_garage);
  list.add(2, "London", build_london);
  list.add(3, "Shanghai", build_shanghai);
  list.add(4, "CapeTown", build_capetown);
  list.add(5, "ClassicMenu", build_classic_menu);
  list.add(6, "Chapter1", build_chapter1);
  list.add(7, "Chapter2", build_chapter2);
  list.add(8, "SampleScene", build_winter);
  list.add(9, "DesertEnv", build_desert);
}

}  // namespace scenes
