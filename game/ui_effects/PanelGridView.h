#pragma once
// The view over a grid of menu panels laid out side by side (by AllPanels): the panels slide
// as one so that the one shown comes to the middle of the screen, easing `Blend` of the
// remaining way each frame. The grid's origin is the main panel, which the view leaves where
// it is (it rests at the origin while none of `Panels` is shown), so what slides in on the
// main panel has a still place to slide to. The first frame jumps straight to the panel shown.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class PanelGridView : public engine::Component {
  ENGINE_COMPONENT(PanelGridView)
  std::vector<engine::Ref<engine::SceneObject>> Panels;
  float Blend = 0.2f;

  // Where the view is over the grid, in the panels' parent space.
  engine::Vec3 view() const { return view_; }
  void on_frame() override;

 private:
  std::vector<engine::Vec3> homes_;  // the grid places, taken on the first frame
  bool placed_ = false;
  engine::Vec3 view_{0};
};
