#pragma once
// Loads a scene by name behind a loading screen: the screen comes up at once, its bar fills
// while the load runs, and the new scene replaces the old one (and the screen with it). The
// screen stays up for at least `minimumSeconds` of real time so that it is seen, also when
// the game is paused.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

namespace engine {
struct SceneLoad;
}

namespace ui {

class SceneLoader : public engine::Component {
  ENGINE_COMPONENT(SceneLoader)
  engine::Ref<engine::SceneObject> screen;  // the loading screen; hidden until a load starts
  engine::Ref<Image> bar;                   // its fill amount follows the progress
  engine::Ref<Label> percent;               // "0%" to "100%"
  float minimumSeconds = 0.8f;
  float progress = 0;  // 0 to 1
  bool loading = false;
  std::string sceneName;  // the scene being loaded

  // Starts loading; a second request while one runs is ignored. A name that is not in the
  // build list is logged and the screen is taken down again.
  void LoadScene(const std::string& name);

 private:
  engine::Routine run(std::string name);
  void show_progress(float p);
};

}  // namespace ui
