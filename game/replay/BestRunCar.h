#pragma once
// The car of the level's best run, driving it again as the player races: see-through, drawn
// on a layer of its own that only the main camera shows, with no physics, so nothing touches
// it and the race goes exactly as it would without it. At each lap line the HUD shows the
// player's time against the best run's at the same line. Shown on lap levels while the
// "BestRunCar" setting is on (1, the default); never while a replay plays.
#include <optional>

#include "game/replay/replay_file.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class BestRunCar : public engine::Component {
  ENGINE_COMPONENT(BestRunCar)
  engine::Ref<ui::Label> gap;  // the HUD's gap text, hidden between lap lines
  float gapSeconds = 3;        // how long the gap stays up
  int layer = 11;              // the render layer its parts are drawn on
  float opacity = 0.35f;
  engine::Ref<engine::SceneObject> car;  // made once a best run is found

  // The player crossed the lap line.
  void LapLine();

  void on_frame() override;

 private:
  void set_up();
  void follow(double t);

  bool set_up_ = false;
  std::optional<replay::Recording> best_;
  std::size_t at_ = 0;  // the pose at or before the last time followed
  int crossings_ = 0;
  double gap_until_ = -1;
};
