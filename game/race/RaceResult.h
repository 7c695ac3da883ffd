#pragma once
// The race as it was decided, for the complete and fail panels: each car's place and name with
// the laps it drove or its distance to the checkpoint, and the player's race time. It is taken
// when the level reports the result, before the cars drive on and the counters move again;
// a later report (a failed level skipped) keeps the first.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_info.h"
#include "platform/ui/widgets.h"

struct ResultRow {
  ENGINE_RECORD(ResultRow)
  int Place = 0;
  std::string Name;
  std::string Detail;  // "3 LAPS", "12 m"
};

// Where one panel shows the result: a row of labels per car (place, name, laps or distance),
// best place first; rows past the cars of the race are left empty.
struct ResultTable {
  ENGINE_RECORD(ResultTable)
  std::vector<engine::Ref<ui::Label>> places, names, details;
  engine::Ref<ui::Label> details_caption, time;
};

class RaceResult : public engine::Component {
  ENGINE_COMPONENT(RaceResult)
  engine::Ref<engine::Component> race;  // the level's race component
  std::vector<ResultTable> tables;      // one per panel
  std::vector<ResultRow> rows;          // best place first, as last recorded
  float race_time = 0;                  // race seconds from the level's start to the result
  bool recorded = false;

  // Bound to the level's completion and failure; does nothing unless its level is the one
  // being raced.
  void Record();

  void on_start() override;

 private:
  double started_ = 0;
};

// A race time as minutes, seconds and tenths: "01:55.0".
std::string race_time_text(double seconds);
