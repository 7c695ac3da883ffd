#pragma once
// The word that a car was bought: its name and the coins left, put up as the purchase
// animation starts and taken down when the animation is over. It sits over the showroom
// without taking the pointer, so the player can go on while it shows.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class PurchaseNotice : public engine::Component {
  ENGINE_COMPONENT(PurchaseNotice)
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::Label> itemText;     // "COUPE"
  engine::Ref<ui::Label> balanceText;  // "3,500"
  std::vector<std::string> names;      // by car index
  float seconds = 7.5f;                // how long it stays up (game time)

  // The car with that index was bought; the balance is read from the store as it stands.
  void CarBought(int car);

 private:
  engine::Routine take_down();
};
