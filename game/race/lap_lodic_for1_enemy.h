/*
 * Declares a two-car lap race whose counters are public, so other code can read the standing while
 * it runs. The player's car comes from the GameManager, while the computer car is referenced
 * directly.
 */
#pragma once
// A lap race of the player against one computer car.
#include <vector>

#include "game/race/GameManager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class lap_lodic_for1_enemy : public engine::Component {
  ENGINE_COMPONENT(lap_lodic_for1_enemy)
  int Enemy1 = 0, Player = 0;
  // Work space for results, which leaves it sorted, so a slot does not tell which car it belongs
  // to.
  std::vector<int> position = std::vector<int>(2);
  engine::Ref<GameManager> obj;
  engine::Ref<engine::SceneObject> Enemy_vehical1;
  engine::Ref<ui::Label> player_txt, enemy1_txt;

  void Setplayer();
  void setenemy1();
  int getplayer() { return Player; }
  int getEnemy1() { return Enemy1; }
  void results();
  void playerkinematic();
  void soundsoff();
  void soundson();

 private:
  engine::SceneObject* player_car() const { return obj ? obj->player.get() : nullptr; }
};
