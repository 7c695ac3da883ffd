/*
 * Registers both events by name for binding in the editor.
 */
#include "game/core/TimeLineEvent.h"

#include "platform/engine/reflect.h"

ENGINE_REFLECT(TimeLineEvent) {
  t.field("Onsatart", &TimeLineEvent::Onsatart).field("OnEnd", &TimeLineEvent::OnEnd);
}
