#pragma once
// The window's inspector (F1), drawn with Dear ImGui: frame time, time scale, render quality,
// the scene's hierarchy, and the selected object's transform and every registered field of
// its components, editable where the registry can set them.
#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"

struct SDL_Window;
union SDL_Event;

namespace render {

class Inspector {
 public:
  Inspector(SDL_Window* window, void* gl_context);
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  bool visible() const { return visible_; }
  void toggle() { visible_ = !visible_; }
  // Whether one of its fields is being typed into.
  bool wants_text() const;
  // True when the inspector took the event: the game does not see clicks and keys meant for it.
  bool handle(const SDL_Event& e);
  // Over the window's frame, when visible.
  void draw(engine::World& world, const FrameStats& stats, double frame_ms);

 private:
  void hierarchy(engine::SceneObject& o);
  void selected(engine::SceneObject& o);
  void component(engine::Component& c);

  bool visible_ = false;
  engine::Ref<engine::SceneObject> selected_;
};

}  // namespace render
