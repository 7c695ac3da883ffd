#pragma once
// Chapter 2's level panel: selected level "c2", highest unlocked level "l2".
#include "game/classic_menu/ChapterLevels.h"

class level_chap2 : public ChapterLevels {
  ENGINE_COMPONENT(level_chap2)
  using Base = ChapterLevels;
  static inline int ch2_level = 0;

  level_chap2() : ChapterLevels("c2", "l2") {}

 protected:
  void reset_chapter_level() override { ch2_level = 0; }
};
