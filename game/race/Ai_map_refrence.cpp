#include "game/race/Ai_map_refrence.h"

#include "platform/engine/reflect.h"

void Ai_map_refrence::on_frame() {
  // A scene with fewer markers than cars leaves the extra cars unmarked.
  for (std::size_t i = 0; i < cars.size() && i < mesh.size(); ++i) {
    if (!cars[i] || !mesh[i]) continue;
    engine::Vec3 p = cars[i]->position();
    mesh[i]->set_position({p.x, p.y + 50, p.z});
  }
}

ENGINE_REFLECT(Ai_map_refrence) {
  t.field("mesh", &Ai_map_refrence::mesh).field("cars", &Ai_map_refrence::cars);
}
