#pragma once
// The classic main menu. Its process-wide values outlive every scene: the race scenes read
// the sound level the classic menu's slider set.
#include "platform/engine/component.h"

class Main_menu : public engine::Component {
  ENGINE_COMPONENT(Main_menu)
  static inline int state = 0;
  static inline float sound_value = 0;
  static inline float music_value = 0;
};
