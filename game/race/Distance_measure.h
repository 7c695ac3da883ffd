#pragma once
// A distance race of the player against one computer car: each frame the car nearer the
// current checkpoint leads; the player wins when nearer at the end.
#include <vector>

#include "game/race/GameManager.h"
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class Distance_measure : public engine::Component {
  ENGINE_COMPONENT(Distance_measure)
  using ObjectRef = engine::Ref<engine::SceneObject>;
  engine::Ref<GameManager> obj;
  std::vector<ObjectRef> targets;
  std::vector<float> distances = std::vector<float>(2);
  ObjectRef player1, player2, current_target;
  std::vector<float> positions = std::vector<float>(2);
  ObjectRef Enemy_vehical;
  bool isstart = false;
  std::vector<engine::Ref<anim::Particles>> particles;
  engine::Ref<ui::Label> p1, p2;

  void setStart(bool check) { isstart = check; }
  void SetTarget();
  void Results();
  void SETVEHICAL_KINEMATIC();
  void Onpause();
  void Onpause_end();

  void on_start() override;
  void on_frame() override;

 private:
  int A = 0, B = 0, index = 0;
};

// Places (0 = nearest) of cars at the given distances from the checkpoint: each car takes
// the first place in the sorted list that holds its distance, so equal distances share the
// better place. `sorted` and `places` are the components' work arrays.
void rank_by_distance(const std::vector<float>& in_car_order, std::vector<float>& sorted,
                      std::vector<int>& places);
// The next checkpoint, or the last one again when the course has no more (logged).
engine::SceneObject* next_checkpoint(const std::vector<engine::Ref<engine::SceneObject>>& targets,
                                     int& index);
float distance_between(const engine::SceneObject* a, const engine::SceneObject* b);

// One frame of a four-car distance race: measures the cars (in the order player1..player4)
// against the checkpoint into the work arrays, returns their places and shows place + 1 on
// each car's label.
std::vector<int> rank_four(const std::vector<const engine::SceneObject*>& cars,
                           const engine::SceneObject* target, std::vector<float>& positions,
                           std::vector<float>& distances, const std::vector<ui::Label*>& labels);
