#pragma once
// The classic chapter choice: 0 is chapter 1, any other value chapter 2. Process-wide.
#include "platform/engine/component.h"

class Mod_selection : public engine::Component {
  ENGINE_COMPONENT(Mod_selection)
  static inline int mod = 0;
};
