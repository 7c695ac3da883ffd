/*
 * Keeps one stored difficulty and shows it in a menu. Choose writes the preference, then show
 * reads it back through Chosen, so the markers and the label follow the store and not the click.
 * Refused levels change neither.
 */
#include "game/core/DifficultySetting.h"

#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

namespace game {

int stored_difficulty() {
  const int level = prefs::get_int(kDifficultyKey, kNormalDifficulty);
  // Callers can rely on 0..2: a stored 7 or -1 comes back as 1.
  return level >= 0 && level <= 2 ? level : kNormalDifficulty;
}

std::string difficulty_name(int level) {
  switch (level) {
    case 0:
      return "EASY";
    case 2:
      return "HARD";
    default:
      return "NORMAL";
  }
}

}  // namespace game

void DifficultySetting::Choose(int level) {
  if (level < 0 || level > 2) {
    engine::log_warning(std::to_string(level) + " is not 0 (easy), 1 (normal) or 2 (hard)", "difficulty");
    return;
  }
  prefs::set_int(game::kDifficultyKey, level);
  show();
}

void DifficultySetting::on_enabled() {
  show();
}

void DifficultySetting::show() {
  const int chosen = Chosen();
  // An empty marker is skipped but keeps its position, so index 2 still stands for hard.
  for (std::size_t i = 0; i < markers.size(); ++i)
    if (auto* m = markers[i].get()) m->set_active(static_cast<int>(i) == chosen);
  if (txt) txt->text = "RIVALS: " + game::difficulty_name(chosen);
}

ENGINE_REFLECT(DifficultySetting) {
  t.field("markers", &DifficultySetting::markers)
      .field("txt", &DifficultySetting::txt)
      .property("chosen", [](DifficultySetting& s) { return s.Chosen(); })
      .op("Choose", &DifficultySetting::Choose);
}
