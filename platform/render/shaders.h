#pragma once
// The renderer's GLSL programs (version 330 core).
namespace render::glsl {

// Lit meshes: sun with a shadow map, hemisphere ambient, a touch of specular, distance fog.
// Built with TEXTURED defined, a main texture over the mesh's local x-z footprint; with ATLAS
// (and MAX_TILES) defined, a tile of the texture atlas in world metres (render/atlas.h).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky behind everything: a gradient from the ground colour through the horizon to the
// zenith, clouds (CLOUD_LAYERS lookups of their noise), the sun's disc and its glow.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The offscreen 3D frame over the window: one triangle covering the viewport.
extern const char* const kCompositeVertex;
extern const char* const kCompositeFragment;
// Interface quads and text, in screen pixels.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace render::glsl
