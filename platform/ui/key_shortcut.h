#pragma once
// A key that clicks the button on this object, as a click of the pointer would: only while the
// button is shown on the screen, unlocked and not behind the pop-up in front. When several
// buttons share a key, the one drawn in front takes it.
#include <string>

#include "platform/engine/component.h"

namespace ui {

class KeyShortcut : public engine::Component {
  ENGINE_COMPONENT(KeyShortcut)
  std::string key = "escape";  // a key name as the input knows it
};

}  // namespace ui
