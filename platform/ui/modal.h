#pragma once
// A pop-up: while it is shown, everything drawn below it is dimmed and takes neither the
// pointer nor keys, except the objects it keeps live (a back button that may leave the panel).
// What is drawn above it (another pop-up, an advert) stays usable.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace ui {

class Modal : public engine::Component {
  ENGINE_COMPONENT(Modal)
  // Opacity of the black drawn between the pop-up and what is behind it; 0 for a pop-up that
  // covers the screen with a shade or a picture of its own.
  float dim = 0.6f;
  std::vector<engine::Ref<engine::SceneObject>> keep_live;

  // Whether `obj` is one of the kept objects or inside one.
  bool keeps_live(const engine::SceneObject& obj) const;
};

}  // namespace ui
