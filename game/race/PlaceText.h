#pragma once
// The player's place on the race screen as "2/4": in a distance race by the race's own rank
// by distance to the checkpoint, in a lap race from the standings. Empty in a race without
// computer cars, and in a lap race until the standings have their table.
#include "game/race/WayPointCalculator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class PlaceText : public engine::Component {
  ENGINE_COMPONENT(PlaceText)
  engine::Ref<engine::Component> race;        // the level's race component
  engine::Ref<WayPointCalculator> standings;  // empty: the scene's published ranker
  engine::Ref<ui::Label> txt;

  void on_frame() override;
};
