#pragma once
// Chapter 1's level panel: selected level "c1", highest unlocked level "l1".
#include "game/classic_menu/ChapterLevels.h"

class level_chap1 : public ChapterLevels {
  ENGINE_COMPONENT(level_chap1)
  using Base = ChapterLevels;
  static inline int ch1_level = 0;

  level_chap1() : ChapterLevels("c1", "l1") {}

 protected:
  void reset_chapter_level() override { ch1_level = 0; }
};
