/*
 * Stores the chosen level for LevelSelect to read, and registers the setter for scene buttons.
 */
#include "game/garage/DownloadLevelChoice.h"

#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void DownloadLevelChoice::SetLevelLock(int level) {
  prefs::set_int("LevelLock", level);
}

ENGINE_REFLECT(DownloadLevelChoice) {
  t.op("SetLevelLock", &DownloadLevelChoice::SetLevelLock);
}
