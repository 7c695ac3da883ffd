#include "game/core/initialization.h"

#include "game/online/FileLoader.h"
#include "game/online/GernalFuntions.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

void initialization::on_created() {
  world().keep_across_scenes(object());
  // A later copy (the start-up scene loaded again) survives too but leaves the first published.
  if (!instance) instance = this;
}

void initialization::on_start() {
  engine::log(world().device().persistent_data_path);
  if (prefs::get_int("removeads", 0) != 0) return;
  if (GernalFuntions::RequestUpdate) return;
  FileLoader::start_for(*this);
}

ENGINE_REFLECT(initialization) {
  t.static_field("instance", &initialization::instance).static_op("_instance", &initialization::_instance);
}
