/*
 * Copies the name at the garage manager's car index into the label every frame, so no change event
 * is needed; an index outside the list blanks the label.
 */
#include "game/garage/ShowroomCarName.h"

#include "game/garage/CanvasManager.h"
#include "platform/engine/reflect.h"

void ShowroomCarName::on_frame() {
  auto* cm = CanvasManager::instance.get();
  if (!cm || !label) return;
  int k = cm->CarIndex;
  label->text = k >= 0 && k < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(k)] : "";
}

ENGINE_REFLECT(ShowroomCarName) {
  t.field("label", &ShowroomCarName::label).field("names", &ShowroomCarName::names);
}
