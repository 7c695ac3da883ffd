/*
 * Starts the referenced director at start and on request; both paths meet in PLaytimeline, which
 * skips a missing director.
 */
#include "game/core/playtimeline.h"

#include "platform/engine/reflect.h"

void playtimeline::on_start() {
  PLaytimeline();
}

void playtimeline::PLaytimeline() {
  if (auto* d = playdirect.get()) d->Play();
}

ENGINE_REFLECT(playtimeline) {
  t.field("playdirect", &playtimeline::playdirect).op("PLaytimeline", &playtimeline::PLaytimeline);
}
