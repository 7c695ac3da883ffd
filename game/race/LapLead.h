#pragma once
// Says on the race screen who is ahead in a lap race. The scene crosses the lap counters (a
// car's lap raises its rivals' counters), so each car's counter holds the laps the others
// have driven: the smallest counter belongs to the car with the most laps, the difference
// between two counters is the laps between those two cars, and a tie goes to the player.
#include <string>
#include <vector>

#include "game/race/lap_lodic_for1_enemy.h"
#include "game/race/lap_logic.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class LapLead : public engine::Component {
  ENGINE_COMPONENT(LapLead)
  // The race it reads: one of the two, the other left empty.
  engine::Ref<lap_logic> race;
  engine::Ref<lap_lodic_for1_enemy> race_for1;
  std::vector<std::string> rivals;  // the computer cars' names, in counter order
  engine::Ref<ui::Label> label;

  void on_frame() override;
};

struct LapLeadLine {
  std::string text;  // "YOU LEAD BY 1 LAP", "ALL LEVEL - TIES GO TO YOU", "BLAZE LEADS BY 2 LAPS"
  int margin = 0;    // laps the player is ahead of the best rival; negative when behind
};

// The line for the player's counter against the rivals' counters (named in the same order).
LapLeadLine lap_lead(int player, const std::vector<int>& rivals, const std::vector<std::string>& names);
