#pragma once
// Trigger enters and exits, found after each fixed step and delivered after all of a phase's
// steps, on the frame loop (see simulation.h for the rules).
#include <vector>

#include "platform/physics/actors.h"

namespace physics {

// Calls on_trigger_enter / on_trigger_exit on every enabled component of each trigger's
// object, in the order found. Events about a destroyed collider, or about an object that is
// being destroyed, are dropped; callbacks may destroy, deactivate or create anything.
void deliver_trigger_events(std::vector<TriggerEvent>& events);

}  // namespace physics
