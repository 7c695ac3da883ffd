#pragma once
// A lap race of the player against two computer cars: one counter per car, decided from the
// counters when the race ends.
#include <vector>

#include "game/race/GameManager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class lap_logic : public engine::Component {
  ENGINE_COMPONENT(lap_logic)
  int Enemy1 = 0, Enemy2 = 0, Player = 0;
  std::vector<int> position = std::vector<int>(3);
  engine::Ref<GameManager> obj;
  engine::Ref<engine::SceneObject> Enemy_vehical1, Enemy_vehical2;
  engine::Ref<ui::Label> player_txt, enemy1_txt, enemy2_txt;

  void Setplayer();
  void setenemy1();
  void setenemy2();
  int getplayer() { return Player; }
  int getEnemy1() { return Enemy1; }
  int getEnemy2() { return Enemy2; }
  void results();
  void playerkinematic();
  void soundsoff();
  void soundson();

 private:
  engine::SceneObject* player_car() const;
};

// Counts one more lap on a counter and shows it as a plain number.
void count_lap(int& counter, ui::Label* label);
// Fires the level's completion when the player's counter is the smallest (ties go to the
// player), its failure otherwise.
void decide_by_laps(int player, std::vector<int>& counters);
