#pragma once
// Pops a panel in: from a tenth of its size to full size in 0.1 s, restarting on every call.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

class PanelAnimate : public engine::Component {
  ENGINE_COMPONENT(PanelAnimate)
  void AnimateIn(engine::SceneObject* Panel);

 private:
  struct Pop {
    engine::Ref<engine::SceneObject> panel;
    unsigned generation = 0;
  };
  engine::Routine pop(engine::Ref<engine::SceneObject> panel, unsigned generation);
  unsigned& generation_of(engine::SceneObject& panel);
  // Only so that a new pop of a panel stops the one still running on it.
  std::vector<Pop> pops_;
};
