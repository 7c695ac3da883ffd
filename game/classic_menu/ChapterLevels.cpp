/*
 * Keeps a level panel in step with two stored integers, the selected and the unlocked level, whose
 * keys the derived chapter supplies. Starting resets the chapter's level value, then repaints the
 * frames and buttons. Selecting a level stores it and moves the frame, while loadscene shows the
 * overlay and leaves the scene change to load.
 */
#include "game/classic_menu/ChapterLevels.h"

#include "game/core/saved_state.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

void ChapterLevels::on_start() {
  reset_chapter_level();
  // Writing back the value just read leaves an explicit 0 in the store when the key was missing.
  selectlevel(prefs::get_int(selected_key_, 0));
  unlocklevels();
  Setborder(prefs::get_int(selected_key_, 0));
}

void ChapterLevels::selectlevel(int num) {
  prefs::set_int(selected_key_, num);
  Setborder(num);
}

// The unlocked level is read afresh for every level, as the store is the only truth.
void ChapterLevels::unlocklevels() {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // A level is open while its index does not exceed the stored value: 0 opens just the first
    // button, 4 opens indices 0 to 4. Without the cast, a stored -1 would convert to a huge
    // unsigned number and open every level.
    const bool locked = static_cast<long long>(i) > prefs::get_int(unlocked_key_, 0);
    if (levels[i]) levels[i]->interactable = !locked;
    // The look lists may be shorter than the button list, so each is bounded separately.
    if (i < white.size() && white[i]) white[i]->set_active(locked);
    if (i < pink.size() && pink[i]) pink[i]->set_active(!locked);
  }
}

// The selection comes from the store; a value outside the frames highlights the nearest one.
void ChapterLevels::Setborder(int value) {
  for (auto& b : border)
    if (b) b->set_active(false);
  int i = game::stored_index(selected_key_, value, border.size());
  if (i >= 0 && border[i]) border[i]->set_active(true);
}

void ChapterLevels::loadscene() {
  if (loading_pannel) loading_pannel->set_active(true);
  invoke("load", 2);
}

void ChapterLevels::load() {
  world().load_scene_async(scene);
}

ENGINE_REFLECT(ChapterLevels) {
  t.field("levels", &ChapterLevels::levels)
      .field("white", &ChapterLevels::white)
      .field("pink", &ChapterLevels::pink)
      .field("scene", &ChapterLevels::scene)
      .field("loading_pannel", &ChapterLevels::loading_pannel)
      .field("border", &ChapterLevels::border)
      .op("selectlevel", &ChapterLevels::selectlevel)
      .op("unlocklevels", &ChapterLevels::unlocklevels)
      .op("Setborder", &ChapterLevels::Setborder)
      .op("loadscene", &ChapterLevels::loadscene)
      .op("load", &ChapterLevels::load)
      .op("watch_video_to_unlock_levels", &ChapterLevels::watch_video_to_unlock_levels);
}
