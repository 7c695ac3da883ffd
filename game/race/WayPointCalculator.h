#pragma once
// The race standings: 0.5 s after start it builds one record per car (computer cars first,
// the player last), then compares the cars pairwise every frame and moves each car's place.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"

struct PositionData {
  ENGINE_RECORD(PositionData)
  std::string Name;
  int Position = 0;
  std::vector<bool> Pass;
};

class WayPointCalculator : public engine::Component {
  ENGINE_COMPONENT(WayPointCalculator)
  static inline engine::Ref<WayPointCalculator> instance;
  std::vector<::PositionData> PositionData;
  std::vector<engine::Ref<engine::SceneObject>> Ai;
  std::vector<std::string> NamesForPlayer;
  bool table_built = false;

  void on_created() override { instance = this; }
  void on_start() override;
  void on_frame() override;

 private:
  engine::Routine build_table();
  int waypoint_of(std::size_t car) const;
  std::vector<int> waypoints_;
};
