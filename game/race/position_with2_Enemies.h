/*
 * Declares a four-car race decided by distance to a moving checkpoint rather than by counted laps.
 * One set of car references serves the measuring and another the sound and physics, so both have
 * to be set up.
 */
#pragma once
// A distance race of the player and three tracked cars, with a celebration on a win.
#include <vector>

#include "game/race/GameManager.h"
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class position_with2_Enemies : public engine::Component {
  ENGINE_COMPONENT(position_with2_Enemies)
  using ObjectRef = engine::Ref<engine::SceneObject>;
  engine::Ref<GameManager> obj;
  std::vector<ObjectRef> targets;
  std::vector<float> distances = std::vector<float>(4);
  ObjectRef player1, player2, player3, player4, current_target;
  // One distance per car with the player first; the race reading rebuilds the standing from it.
  std::vector<float> positions = std::vector<float>(4);
  ObjectRef Enemy_vehical, Enemy_vehical1, Enemy_vehical2;
  bool isstart = false;
  std::vector<engine::Ref<anim::Particles>> particles;
  engine::Ref<ui::Label> p1, p2, p3, p4;

  void setStart(bool check) { isstart = check; }
  void SetTarget();
  void Results();
  void SETVEHICAL_KINEMATIC();
  void Onpause();
  void Onpause_end();

  void on_start() override;
  void on_frame() override;

 private:
  // A to D keep the places of the last ranked frame, counted from 0, with the player's in A.
  int A = 0, B = 0, C = 0, D = 0, index = 0;
  std::vector<engine::SceneObject*> cars_for_pause() const;
};
