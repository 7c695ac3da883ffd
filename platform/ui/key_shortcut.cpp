/*
 * Exposes the shortcut's key to reflection under the name "key".
 */
#include "platform/ui/key_shortcut.h"

#include "platform/engine/reflect.h"

namespace ui {

ENGINE_REFLECT(KeyShortcut) {
  t.field("key", &KeyShortcut::key);
}

}  // namespace ui
