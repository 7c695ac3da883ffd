/*
 * Turns on the loading overlay, when one is set, before asking the world for the scene.
 */
#include "game/classic_menu/SceneLink.h"

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

void SceneLink::Load() {
  if (loading) loading->set_active(true);
  world().load_scene_async(scene);
}

ENGINE_REFLECT(SceneLink) {
  t.field("scene", &SceneLink::scene).field("loading", &SceneLink::loading).op("Load", &SceneLink::Load);
}
