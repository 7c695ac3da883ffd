#pragma once
// What the garage's gifts and calendar days pay: a press adds the amount fixed on the button
// to the balance and shows a message with it.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class CoinReward : public engine::Component {
  ENGINE_COMPONENT(CoinReward)
  engine::Ref<engine::SceneObject> panel;  // the message, shown after a payment
  engine::Ref<ui::Label> amountText;       // "+1,000"

  void Pay(int amount);
};
