#pragma once
// A soft dark patch on the ground under a car, where its body hides the sky: the ambient
// occlusion the shadow map does not give, and the only shadow a car has at the lowest quality,
// which draws no shadow map. Each frame it lies where the tyres touch the ground, turned with
// the car, a little larger than the car's footprint and fading out towards its edge.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace render {
class MeshRenderer;
}

namespace vehicle {

class ContactShadow : public engine::Component {
  ENGINE_COMPONENT(ContactShadow)
  float darkness = 0.75f;  // at the middle, 0 to 1
  int layer = 0;           // the patch's render layer
  void on_late_frame() override;

 private:
  engine::Ref<render::MeshRenderer> patch_;
};

}  // namespace vehicle
