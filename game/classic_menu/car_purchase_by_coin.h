#pragma once
// The classic coin shop: one buy button per car (cars 1 to 5; car 0 is always owned), and two
// large purchases, remove adverts and unlock everything, that apply the classic menu's
// one-time effects.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class Main_menu;

class car_purchase_by_coin : public engine::Component {
  ENGINE_COMPONENT(car_purchase_by_coin)

  std::vector<int> prices;
  engine::Ref<Main_menu> obj;
  std::vector<engine::Ref<ui::Button>> buybutton;
  engine::Ref<ui::Button> remov_coin;
  engine::Ref<ui::Button> unlockall_coin;
  engine::Ref<engine::SceneObject> popup;
  engine::Ref<ui::Label> info;

  static constexpr int kBigPurchase = 500000;

  void buycar(int index);
  void removeads();
  void unlockall();

  void on_start() override;

 private:
  void end_text();
  void lock_button(int index);
  // Pays `price` from the balance, or shows the popup and pays nothing.
  bool pay(int price);
};
