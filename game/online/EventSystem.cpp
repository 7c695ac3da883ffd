/*
 * A marker component without state or behaviour; its reflection entry lists no members.
 */
#include "game/online/EventSystem.h"

#include "platform/engine/reflect.h"

ENGINE_REFLECT(EventSystem) {}
