#pragma once
// Fires `Onsatart` each time its object becomes enabled and `OnEnd` each time it becomes
// disabled, so whatever switches the object on and off drives editor-bound actions.
#include "platform/engine/component.h"
#include "platform/engine/event.h"

class TimeLineEvent : public engine::Component {
  ENGINE_COMPONENT(TimeLineEvent)
  engine::Event Onsatart, OnEnd;
  void on_enabled() override { Onsatart.fire(); }
  void on_disabled() override { OnEnd.fire(); }
};
