#pragma once
// The garage's music player outlives the garage, so its music goes on through the scenes the
// player goes to from there: each scene says what it should play and how loud.
#include <string>

namespace scenes {

// The garage: its own theme, at the volume its settings give it.
void hear_garage_music();
// A race: its environment's theme (the scene's name says which). A classic chapter's race
// plays at the classic menu's music volume; a race from the garage keeps the garage's.
void hear_race_music(const std::string& scene, bool classic_chapter);
// The classic menu plays its own music: the garage's waits, silent.
void quiet_garage_music();

}  // namespace scenes
