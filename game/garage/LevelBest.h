#pragma once
// The player's best in one level, on its button in the level list, from the results history:
// the best place a race there gave ("BEST: 2ND") and, in a lap level, the fastest lap
// ("BEST LAP: 0:41.2"). A level never raced, or locked, shows nothing. Read each time the list
// opens.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class LevelBest : public engine::Component {
  ENGINE_COMPONENT(LevelBest)
  std::string scene;  // the race scene the level belongs to
  int level = 0;
  bool lapLevel = false;
  engine::Ref<ui::Label> placeTxt, lapTxt;
  engine::Ref<engine::SceneObject> lock;  // the button's lock marker, where it has one

  void on_enabled() override;
};

namespace garage {

// "1ST", "2ND", "3RD", "4TH", ...; "" for no place.
std::string place_text(int place);
// Minutes, seconds and tenths: "0:41.2", "1:05.0".
std::string lap_time_text(double seconds);

}  // namespace garage
