#pragma once
// Where an effect moves an element. Interface controls are placed in canvas space by their
// widget (the anchored position under the parent widgets), so for them x and y are the
// widget's and only z is the transform's; other scene objects use their transform.
#include <string>

#include "platform/engine/math.h"

namespace engine {
class SceneObject;
}

namespace game::ui_effects {

engine::Vec3 world_position(const engine::SceneObject& o);
void set_world_position(engine::SceneObject& o, engine::Vec3 p);
engine::Vec3 local_position(const engine::SceneObject& o);
void set_local_position(engine::SceneObject& o, engine::Vec3 p);

// The easing of the interface effects' moves and scales: fast at first, settling gently.
float ease_out(float t);

// "(x.xx, y.yy, z.zz)", as vectors are written to the log.
std::string vector_text(engine::Vec3 v);

}  // namespace game::ui_effects
