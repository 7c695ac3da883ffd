#pragma once
// The classic showroom: one of the six cars at a time, whether it is owned, the owned car
// stored as the car to race with, and buying the shown car with coins. Ownership lives in
// "car1" to "car6": the key of car k holds k while the car is owned.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class CanvasManager;

class car_selection : public engine::Component {
  ENGINE_COMPONENT(car_selection)
  using ObjectRef = engine::Ref<engine::SceneObject>;

  std::vector<ObjectRef> cars;
  static inline int selectedcar = 0;
  engine::Ref<ui::Label> price;
  std::vector<int> prices;
  ObjectRef buybutton;
  ObjectRef conti;
  ObjectRef pop;
  // The garage controller whose coin display shows a new balance; scenes without a garage
  // (the classic menu) leave it empty.
  engine::Ref<CanvasManager> obj;

  void selectcar(int num);
  void SetIndex(int value) { index = value; }
  void buycar();

  void on_start() override;

 private:
  void pricing();
  // The position (0 for "car1" … 5 for "car6") of the first key holding `num`, or -1.
  static int owner_key(int num);

  int index = 0;
};
