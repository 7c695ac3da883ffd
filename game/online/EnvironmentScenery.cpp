/*
 * Takes the placed scenery's root from whichever download component is set and moves its whole
 * object tree onto the configured layer, once, when the scene starts.
 */
#include "game/online/EnvironmentScenery.h"

#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/render/mesh.h"

namespace {

// The layer is written to each mesh renderer, so the recursion has to reach every child; a mesh
// further down would otherwise keep its own layer.
void put_on_layer(engine::SceneObject& o, int layer) {
  for (auto* r : o.get_components<render::MeshRenderer>()) r->layer = layer;
  for (auto* child : o.children()) put_on_layer(*child, layer);
}

}  // namespace

void EnvironmentScenery::on_start() {
  engine::SceneObject* placed = nullptr;
  // Desert is asked first, so it wins if both are set.
  if (auto* d = desert_download.get()) {
    placed = d->place_scenery();
  } else if (auto* w = winter_download.get()) {
    placed = w->place_scenery();
  } else {
    engine::log_warning("on \"" + object().name() + "\": no download component to take the scenery from",
                        "EnvironmentScenery");
    return;
  }
  if (placed) put_on_layer(*placed, layer);
}

ENGINE_REFLECT(EnvironmentScenery) {
  t.field("winter_download", &EnvironmentScenery::winter_download)
      .field("desert_download", &EnvironmentScenery::desert_download)
      .field("layer", &EnvironmentScenery::layer);
}
