/*
 * Publishes the first LEVEL to start as the shared instance and then fires `init`, in that order,
 * so that whatever is bound to `init` can already reach the hub through Instance().
 */
#include "game/race/LEVEL.h"

#include "platform/engine/reflect.h"

void LEVEL::on_start() {
  if (!instance) instance = this;
  init.fire();
}

ENGINE_REFLECT(LEVEL) {
  t.field("init", &LEVEL::init)
      .field("Oncomplete", &LEVEL::Oncomplete)
      .field("onfail", &LEVEL::onfail)
      .field("onpause", &LEVEL::onpause)
      .field("pause_end", &LEVEL::pause_end)
      .static_field("instance", &LEVEL::instance)
      .static_op("Instance", &LEVEL::Instance)
      .op("Levelcomplete", &LEVEL::Levelcomplete)
      .op("Levelfail", &LEVEL::Levelfail)
      .op("levelpause", &LEVEL::levelpause)
      .op("levelpauseend", &LEVEL::levelpauseend);
}
