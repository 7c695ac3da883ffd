#pragma once
// Marks the object that routes input events to a scene's interface. A popup that brings its
// own interface makes one from its template when the scene has none.
#include "platform/engine/component.h"

class EventSystem : public engine::Component {
  ENGINE_COMPONENT(EventSystem)
};
