/*
 * Registers the drawable components' fields by name and decides by distance whether a mesh is
 * drawn.
 */
#include "platform/render/mesh.h"

#include "platform/engine/reflect.h"

ENGINE_ENUM_NAMES(render::Shape, "box", "cylinder", "sphere", "plane", "mesh")

namespace render {

ENGINE_REFLECT(MeshRenderer) {
  t.field("shape", &MeshRenderer::shape)
      .field("color", &MeshRenderer::color)
      .field("metallic", &MeshRenderer::metallic)
      .field("gloss", &MeshRenderer::gloss)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("unlit", &MeshRenderer::unlit)
      .field("layer", &MeshRenderer::layer)
      .field("minDistance", &MeshRenderer::minDistance)
      .field("maxDistance", &MeshRenderer::maxDistance)
      .field("costlyDetail", &MeshRenderer::costlyDetail)
      .field("mainTexture", &MeshRenderer::mainTexture)
      .field("mainTextureScale", &MeshRenderer::mainTextureScale)
      .field("mainTextureOffset", &MeshRenderer::mainTextureOffset)
      .field("mainTextureRepeat", &MeshRenderer::mainTextureRepeat)
      .field("atlasTile", &MeshRenderer::atlasTile)
      .field("atlasScale", &MeshRenderer::atlasScale);
}

// The near limit is included and the far one is not: with one copy ending at 50 and the other
// starting at 50, exactly one is drawn at 50.
bool in_draw_range(const MeshRenderer& r, float distance) {
  return distance >= r.minDistance && (r.maxDistance <= 0 || distance < r.maxDistance);
}

// Dividing the distance scales both limits alike: with a share of 0.5, a mesh at 30 is tested as
// if at 60, so a limit of 50 takes effect at 25. A share of 0 or less leaves the range unscaled.
bool in_draw_range(const MeshRenderer& r, float distance, const DetailReach& reach) {
  const float share = r.costlyDetail ? reach.costly : reach.all;
  return in_draw_range(r, share > 0 ? distance / share : distance);
}

ENGINE_REFLECT(Light) {
  t.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

ENGINE_REFLECT(Mirror) {
  t.field("strength", &Mirror::strength);
}

}  // namespace render
