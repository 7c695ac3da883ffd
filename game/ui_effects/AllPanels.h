#pragma once
// Lays the menu panels out side by side once at start, on a grid the size of the screen:
// from 1920 × 1080 up the car, chapter and level panels take the screen's width and height as
// their steps; on smaller screens only the car panel moves, to a fixed 2420.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class AllPanels : public engine::Component {
  ENGINE_COMPONENT(AllPanels)
  engine::Ref<engine::SceneObject> MainPanel;
  engine::Ref<engine::SceneObject> CarPanel;
  engine::Ref<engine::SceneObject> ChapPanel;
  engine::Ref<engine::SceneObject> LevelPanel;

  void on_start() override;
};
