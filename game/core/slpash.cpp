/*
 * Schedules load by name one second after start; load then requests scene_name from the world.
 */
#include "game/core/slpash.h"

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

void slpash::on_start() {
  invoke("load", 1);
}

void slpash::load() {
  world().load_scene_async(scene_name);
}

ENGINE_REFLECT(slpash) {
  t.field("scene_name", &slpash::scene_name).op("load", &slpash::load);
}
