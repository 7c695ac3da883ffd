#include "platform/render/mesh.h"

#include "platform/engine/reflect.h"

ENGINE_ENUM_NAMES(render::Shape, "box", "cylinder", "sphere", "plane", "mesh")

namespace render {

ENGINE_REFLECT(MeshRenderer) {
  t.field("shape", &MeshRenderer::shape)
      .field("color", &MeshRenderer::color)
      .field("metallic", &MeshRenderer::metallic)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("unlit", &MeshRenderer::unlit)
      .field("layer", &MeshRenderer::layer);
}

ENGINE_REFLECT(Light) {
  t.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

}  // namespace render
