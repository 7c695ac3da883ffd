#pragma once
// What the garage sold for a car, applied to a car object: the bought paint on its body and
// the bought rim on its wheels. Cars keep their factory look until something was bought.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"

namespace render {
class MeshRenderer;
}

namespace garage {

// The renderer that carries a car body's paint: the one on the body object itself.
render::MeshRenderer* body_renderer(engine::SceneObject& body);

// Paint from "Car" + n + "paint" (an index into `paints`) and the rim from "Car" + n + "Rim",
// each only when it was bought.
void apply_bought_look(engine::SceneObject& car, int car_index, const std::vector<engine::Color>& paints);

// The top speed bought for car n ("Car" + n + "EnginePower"), when one was bought.
void apply_bought_power(engine::SceneObject& car, int car_index);

}  // namespace garage
