#pragma once
// Turns a horizontally scrolling list (the children of this object) into a paged carousel.
// The scrollbar on `scrollbar` holds the scroll position, 0 for the first item and 1 for the
// last. Letting go snaps the list to the nearest item; a quick swipe pages one item, wrapping
// round at either end; outside a level list the centred item grows to full size and the
// others shrink to 80 %. A level list instead opens scrolled towards its second item once the
// saved level number ("Levels") reaches 4.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace ui {
class Scrollbar;
}

class swipeMenu : public engine::Component {
  ENGINE_COMPONENT(swipeMenu)
  engine::Ref<engine::SceneObject> scrollbar;

 private:
  float scroll_pos = 0;
  std::vector<float> pos;

 public:
  bool IsLevelSelection = false;
  bool OneTime = false;
  float value = 0;
  int PosVal = 0;
  float maxTime = 0;
  float minSwipeDist = 0;

 private:
  float startTime = 0, endTime = 0;
  engine::Vec3 startPos{0}, endPos{0};
  float swipeDistance = 0, swipeTime = 0;

 public:
  void MoveRight();
  void MoveLeft();
  void SetScroll();
  void on_frame() override;
  const std::vector<float>& snap_positions() const { return pos; }

 private:
  void SwipeFunc();
  ui::Scrollbar* bar() const;
  void set_bar(ui::Scrollbar& b, float v);
  // The item window that holds x: pos[i] - step/2 < x < pos[i] + step/2.
  bool in_window(std::size_t i, float x) const;
  float step_ = 0;
};
