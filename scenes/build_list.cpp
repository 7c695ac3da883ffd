#include "scenes/build_list.h"

#include "scenes/chapters.h"

namespace scenes {

void add_build_list(engine::SceneList& list) {
  // Scenes whose content comes later are registered empty so loads by name already work.
  auto empty = [](engine::World&) {};
  list.add(0, "Splash", empty);
  list.add(1, "Garage", empty);
  list.add(2, "London", empty);
  list.add(3, "Shanghai", empty);
  list.add(4, "CapeTown", empty);
  list.add(5, "ClassicMenu", empty);
  list.add(6, "Chapter1", build_chapter1);
  list.add(7, "Chapter2", empty);
  list.add(8, "SampleScene", empty);
  list.add(9, "DesertEnv", empty);
}

}  // namespace scenes
