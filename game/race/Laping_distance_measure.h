#pragma once
// A distance race of the player against three computer cars, ranked by their distance to
// the current checkpoint; the player wins when nearest (a tie with the nearest counts).
#include <vector>

#include "game/race/GameManager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class Laping_distance_measure : public engine::Component {
  ENGINE_COMPONENT(Laping_distance_measure)
  using ObjectRef = engine::Ref<engine::SceneObject>;
  engine::Ref<GameManager> obj;
  std::vector<ObjectRef> targets;
  std::vector<float> distances = std::vector<float>(4);
  ObjectRef player1, player2, player3, player4, current_target;
  std::vector<float> positions = std::vector<float>(4);
  ObjectRef Enemy_vehical1, Enemy_vehical2, Enemy_vehical3;
  bool isstart = false;
  engine::Ref<ui::Label> p1, p2, p3, p4;

  void setStart(bool check) { isstart = check; }
  void SetTarget();
  void Results();
  void SETVEHICAL_KINEMATIC();
  void soundoff();
  void soundon();

  void on_start() override;
  void on_frame() override;

 private:
  int A = 0, B = 0, C = 0, D = 0, index = 0;
  std::vector<engine::SceneObject*> cars_for_pause() const;
};
