/*
 * Runs a scene change as a routine spread over frames. LoadScene checks the request, marks the
 * loader busy, raises the screen and starts the routine, which first waits out the minimum time
 * and then asks the world for the scene, so the two waits add up. Both report through
 * show_progress, which keeps the number, the bar and the label in step.
 */
#include "platform/ui/scene_loader.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace ui {

void SceneLoader::LoadScene(const std::string& name) {
  if (loading) return;
  // Checked before anything is touched, so a wrong name leaves the loader free for the next
  // request.
  if (!world().scenes().by_name(name)) {
    engine::log_error("no scene named \"" + name + "\" in the build list", "scene loader");
    return;
  }
  loading = true;
  sceneName = name;
  if (screen) screen->set_active(true);
  show_progress(0);
  start_routine(run(name));
}

void SceneLoader::show_progress(float p) {
  progress = std::clamp(p, 0.0f, 1.0f);
  if (bar) bar->fillAmount = progress;
  if (percent) percent->text = std::to_string(static_cast<int>(std::lround(progress * 100))) + "%";
}

// The name is taken by value because the routine outlives the call that started it.
engine::Routine SceneLoader::run(std::string name) {
  // The first part of the bar is the time the screen is guaranteed to stay up; the rest
  // follows the load itself.
  constexpr float kShown = 0.6f;
  double began = time().unscaled_time;
  while (time().unscaled_time - began < minimumSeconds) {
    float shown =
        minimumSeconds > 0 ? static_cast<float>((time().unscaled_time - began) / minimumSeconds) : 1;
    // With 0.8 seconds asked for and 0.4 gone, the bar stands at 0.6 * 0.5 = 0.3.
    show_progress(kShown * shown);
    co_await engine::next_frame();
  }
  std::shared_ptr<const engine::SceneLoad> load = world().load_scene_async(name);
  while (!load->done) {
    show_progress(kShown + (1 - kShown) * load->progress);
    co_await engine::next_frame();
  }
  // Only reached when the load ended without replacing this scene.
  show_progress(1);
  loading = false;
}

ENGINE_REFLECT(SceneLoader) {
  t.field("screen", &SceneLoader::screen)
      .field("bar", &SceneLoader::bar)
      .field("percent", &SceneLoader::percent)
      .field("minimumSeconds", &SceneLoader::minimumSeconds)
      .field("progress", &SceneLoader::progress)
      .field("loading", &SceneLoader::loading)
      .field("sceneName", &SceneLoader::sceneName)
      .op("LoadScene", &SceneLoader::LoadScene);
}

}  // namespace ui
