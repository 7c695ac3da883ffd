#pragma once
// The frame every race scene shares: the three race controllers, six player cars, the
// cameras, the HUD and the complete, fail, pause and loading panels, wired together.
#include <string>
#include <vector>

#include "game/race/GameManager.h"
#include "game/race/LEVEL.h"
#include "game/race/RaceResult.h"
#include "game/race/UIManager.h"
#include "scenes/kit.h"

namespace scenes {

struct RaceFrameOptions {
  std::string scene;             // this scene's name, for the retry buttons
  std::string menu_scene;        // where continue and home lead
  bool classic_chapter = false;  // completion also advances the classic chapter
  int continue_env = -1;         // garage environment 0..2 whose unlock counter continue raises
};

struct RaceFrame {
  GameManager* game = nullptr;
  LEVEL* level = nullptr;
  UIManager* ui = nullptr;
  SceneObject* level_root = nullptr;  // parent of the level contents
  SceneObject* hud = nullptr;
  std::vector<SceneObject*> cars;
  std::vector<ResultTable> results;  // where the complete and fail panels show the race's result
};

RaceFrame build_race_frame(World& w, const RaceFrameOptions& options);

// One player car: the root (with the controller), its body and its sound child.
SceneObject& make_player_car(World& w, int index, SceneObject* parent);

}  // namespace scenes
