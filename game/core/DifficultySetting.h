#pragma once
// How well the computer cars drive, as the player chose it in a menu: int "Difficulty", 0 easy,
// 1 normal, 2 hard. Absent reads as normal, which is how the computer cars drove before there
// was a choice. A menu shows it with one button and marker per level; a click stores the
// choice at once, and the next race reads it when its level starts.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

namespace game {

inline constexpr char kDifficultyKey[] = "Difficulty";
inline constexpr int kNormalDifficulty = 1;

// The stored choice; a value that is not 0, 1 or 2 reads as normal.
int stored_difficulty();
// "EASY", "NORMAL" or "HARD".
std::string difficulty_name(int level);

}  // namespace game

class DifficultySetting : public engine::Component {
  ENGINE_COMPONENT(DifficultySetting)
  std::vector<engine::Ref<engine::SceneObject>> markers;  // easy, normal, hard: the chosen one shows
  engine::Ref<ui::Label> txt;                             // optional: "RIVALS: NORMAL"

  // Stores level (0, 1 or 2; anything else is refused with a log line) and shows it.
  void Choose(int level);
  int Chosen() const { return game::stored_difficulty(); }

  // Shown whenever its panel opens: the other menu may have changed it.
  void on_enabled() override;

 private:
  void show();
};
