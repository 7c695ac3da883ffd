/*
 * Tells which objects behind a pop-up stay usable.
 */
#include "platform/ui/modal.h"

#include "platform/engine/reflect.h"

namespace ui {

bool Modal::keeps_live(const engine::SceneObject& obj) const {
  // Starts at the object itself, so a kept object counts too.
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    for (const auto& kept : keep_live)
      if (kept.get() == o) return true;
  return false;
}

ENGINE_REFLECT(Modal) {
  t.field("dim", &Modal::dim).field("keep_live", &Modal::keep_live);
}

}  // namespace ui
