#pragma once
// The free-coins message says each payment as it comes: what the button paid at the click,
// and then, when the advert it started pays its own reward, that amount on a line of its own.
// An advert reward with no payment at the click shows the message with that line alone.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class FreeCoinsNotice : public engine::Component {
  ENGINE_COMPONENT(FreeCoinsNotice)
  engine::Ref<engine::SceneObject> clickLine;   // what the click paid ("+1,000 ...")
  engine::Ref<engine::SceneObject> rewardLine;  // what the advert paid, hidden until it does
  engine::Ref<ui::Label> rewardAmount;          // "+500"

  // The message (this object) was put up: it says the click's payment only.
  void on_enabled() override;
  // The advert's reward of `amount` coins is in the balance.
  void RewardArrived(int amount);
};
