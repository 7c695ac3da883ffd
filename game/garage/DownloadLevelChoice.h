#pragma once
// The level buttons of the downloadable environments: a choice is the level's position on the
// level map ("LevelLock"), which the level start copies to "Levels" to pick the scene (up to 4
// the winter scene, 5 and above the desert scene).
#include "platform/engine/component.h"

class DownloadLevelChoice : public engine::Component {
  ENGINE_COMPONENT(DownloadLevelChoice)
  void SetLevelLock(int level);
};
