#pragma once
// A lap race of the player alone: won when the player's counter stands at exactly 2.
#include "game/race/GameManager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class complete_lap : public engine::Component {
  ENGINE_COMPONENT(complete_lap)
  engine::Ref<GameManager> obj;
  engine::Ref<ui::Label> player_txt;

  void Setplayer();
  int getplayer() { return Player; }
  void results();
  void playerkinematic();
  void Applygravity();
  void soundsoff();
  void soundson();

 private:
  int Player = 0;
  engine::SceneObject* player_car() const { return obj ? obj->player.get() : nullptr; }
};
