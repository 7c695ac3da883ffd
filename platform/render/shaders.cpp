/*
 * Holds the GLSL text of the renderer's programs as vertex and fragment pairs, handed to Shader to
 * compile and link. The mesh pair is one source with many variants: defines switch blocks on in
 * both stages, so the two must be built with the same set, or an input is left without its output.
 * The stages meet through the v_ names, and C++ reaches the u_ uniforms by name at run time, so a
 * renamed uniform still compiles but its set() silently does nothing.
 */
#include "platform/render/shaders.h"

namespace render::glsl {

// With ATLAS, a negative a_tile falls back to u_tile, and the layer must index within MAX_TILES.
// Faces steeper than about 45 degrees are mapped as walls, which also leaves n.xz long enough to
// normalize. For example, a wall facing +z has along = (-1, 0), so a point 6 m along x and 4.5 m
// up on a 4 by 3 m tile at scale 1 gets v_uv (-1.5, 1.5). The layer is flat because an
// interpolated one could name another tile.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
#ifdef SHADOWS
uniform mat4 u_light_view_projection;
out vec4 v_light;
#endif
#ifdef TEXTURED
uniform vec2 u_texture_scale;
uniform vec2 u_texture_offset;
out vec2 v_uv;
#endif
#ifdef ATLAS
layout(location = 3) in float a_tile;
// Per layer: metres across, metres up, the share at the bottom that does not repeat.
uniform vec3 u_tiles[MAX_TILES];
uniform float u_tile;         // the material's layer, for vertices without their own
uniform float u_atlas_scale;
uniform vec3 u_uv_origin;     // world metres count from here
out vec2 v_uv;                // in tile repeats, not wrapped
flat out float v_layer;
flat out float v_repeat_from;
#endif
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
#ifdef TEXTURED
  // Over the local x-z footprint: 0 to 1 across a unit shape.
  v_uv = (a_position.xz + 0.5) * u_texture_scale + u_texture_offset;
#endif
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
#ifdef ATLAS
  float layer = a_tile >= 0.0 ? a_tile : u_tile;
  vec3 tile = u_tiles[int(layer)];
  vec3 n = normalize(v_normal);
  vec3 p = world.xyz - u_uv_origin;
  vec2 metres;
  if (abs(n.y) > 0.7) {
    metres = p.xz;
  } else {
    // Along the wall, level, and up it: the same for every corner of a flat face.
    vec2 along = normalize(vec2(-n.z, n.x));
    metres = vec2(dot(p.xz, along), p.y);
  }
  v_uv = metres / (tile.xy * u_atlas_scale);
  v_layer = layer;
  v_repeat_from = tile.z;
#endif
  v_color = a_color;
#ifdef SHADOWS
  v_light = u_light_view_projection * world;
#endif
  gl_Position = u_view_projection * world;
}
)";

// The atlas wrap needs v_repeat_from below 1: with 0.25, a height of 2.1 becomes 0.25 + mod(1.85,
// 0.75) = 0.6. Atlas alpha is glow, not opacity; the output alpha comes from u_color and v_color
// alone. Points outside the shadow map count as lit, and faces turned from the sun skip the
// lookup, since diffuse = 0 already removes their sun terms. At its foot a vertical wall keeps
// 0.55 of its ambient and 0.73 of its diffuse light, and all of both from 2.5 m up. The glint
// squarings make a 64th power. Fog covers unlit meshes too.
const char* const kMeshFragment = R"(#version 330 core
// Built with SHADOWS defined or not: a software renderer runs both sides of a branch, so a
// switch in a uniform would still pay for the shadow lookups.
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec4 u_color;
uniform float u_metallic;
uniform bool u_unlit;
uniform vec3 u_eye;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform float u_fog_density;
#ifdef GLOSS
uniform float u_gloss;
uniform vec3 u_sky_zenith;
#endif
out vec4 o_color;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_main_texture;
#endif
#ifdef ATLAS
in vec2 v_uv;
flat in float v_layer;
flat in float v_repeat_from;
uniform sampler2DArray u_atlas;
uniform vec3 u_uv_origin;
#endif

#ifdef SHADOWS
in vec4 v_light;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;

float sunlight(vec3 n, vec3 l) {
  vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Steeper faces need more bias against acne.
  float bias = u_shadow_texel * (1.0 + 2.0 * (1.0 - abs(dot(n, l))));
#ifdef SOFT_SHADOWS
  // Four filtered taps half a texel out each compare a 2x2 block: together a soft 3x3 texel
  // edge for the price of four lookups.
  float lit = 0.0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      lit += texture(u_shadow_map, vec3(p.xy + (vec2(x, y) - 0.5) * u_shadow_texel, p.z - bias));
  return lit * 0.25;
#else
  // One filtered tap: the edge blends over a texel.
  return texture(u_shadow_map, vec3(p.xy, p.z - bias));
#endif
}
#else
float sunlight(vec3 n, vec3 l) { return 1.0; }
#endif

void main() {
  vec4 base = u_color * v_color;
#ifdef TEXTURED
  vec4 texel = texture(u_main_texture, v_uv);
  if (texel.a < 0.5) discard;
  base *= vec4(texel.rgb, 1.0);
#endif
#ifdef ATLAS
  // Above a ground floor the storeys repeat and it does not. The gradients are those of the
  // unwrapped coordinates, or the wrap would pick the coarsest mip level along its seam.
  vec2 uv = v_uv;
  if (uv.y > v_repeat_from) uv.y = v_repeat_from + mod(uv.y - v_repeat_from, 1.0 - v_repeat_from);
  vec4 texel = textureGrad(u_atlas, vec3(uv, v_layer), dFdx(v_uv), dFdy(v_uv));
  base.rgb *= texel.rgb;
#endif
  vec3 to_eye = u_eye - v_world;
  float dist = length(to_eye);
  vec3 c;
  if (u_unlit) {
    c = base.rgb;
  } else {
    vec3 v = to_eye / max(dist, 1e-4);
    // Meshes come with either winding: light the side that faces the eye.
    vec3 n = normalize(v_normal);
    if (dot(n, v) < 0.0) n = -n;
    vec3 l = -u_sun_direction;
    float diffuse = max(dot(n, l), 0.0);
    float shade = diffuse > 0.0 ? sunlight(n, l) : 1.0;
    vec3 ambient = u_ambient * (0.7 + 0.3 * n.y);
#ifdef ATLAS
    // Walls darken towards their foot, where the ground and their neighbours hide the sky.
    float foot = (1.0 - abs(n.y)) * (1.0 - smoothstep(0.0, 2.5, v_world.y - u_uv_origin.y));
    float occlusion = 1.0 - 0.45 * foot;
    ambient *= occlusion;
    diffuse *= mix(1.0, occlusion, 0.6);
#endif
    vec3 h = normalize(l + v);
    float shine = pow(max(dot(n, h), 0.0), mix(24.0, 96.0, u_metallic)) * mix(0.06, 0.7, u_metallic);
    c = base.rgb * (ambient + u_sun_color * diffuse * shade) + u_sun_color * shine * shade * diffuse;
#ifdef GLOSS
    // A clear coat over glossy paint and glass: the sky mirrored more as the surface turns
    // away from the eye (Schlick's fresnel) and a tight sun highlight on top. A variant of its
    // own, so that the pixels of everything else do not pay for it.
    vec3 r = reflect(-v, n);
    float facing = 1.0 - max(dot(n, v), 0.0);
    float f2 = facing * facing;
    float fresnel = u_gloss * (0.05 + 0.95 * f2 * f2 * facing);
    vec3 sky = mix(u_fog_color, u_sky_zenith, clamp(r.y * 1.5, 0.0, 1.0)) * (r.y < 0.0 ? 0.45 : 1.0);
    float glint = max(dot(r, l), 0.0);
    glint *= glint;
    glint *= glint;
    glint *= glint;
    glint *= glint;
    glint *= glint;
    c = mix(c, sky, fresnel) + u_sun_color * (glint * glint * u_gloss * shade);
#endif
  }
#ifdef ATLAS
  // Lit windows and neon shine with their own colour.
  c = mix(c, base.rgb, texel.a);
#endif
  float fog = 1.0 - exp(-dist * u_fog_density);
  o_color = vec4(mix(c, u_fog_color, clamp(fog, 0.0, 1.0)), base.a);
}
)";

// Position sits at location 0 as in kMeshVertex, so a mesh's one vertex array serves both passes.
// The mesh shader must get the same light matrix as this one, or its depth comparison looks up the
// wrong texels.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_view_projection;
void main() { gl_Position = u_light_view_projection * u_model * vec4(a_position, 1.0); }
)";

// The depth is written without any output from here, and the shadow framebuffer has no colour
// attachment. Nothing is discarded, so a mesh casts its whole geometry.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// With w = 1 the depth is exactly u_far, so a depth test against a buffer cleared to the far value
// must let equal depths pass. The corner directions must reach the far plane unnormalized, as unit
// vectors would not interpolate to the true view rays.
const char* const kSkyVertex = R"(#version 330 core
// One quad over the viewport. The direction towards each corner of the far plane interpolates
// exactly across the screen, so every pixel knows where it looks.
layout(location = 0) in vec2 a_ndc;
layout(location = 1) in vec3 a_direction;
uniform float u_far;  // the far plane's depth: 1, or 0 when depth is reversed
out vec3 v_direction;
void main() {
  v_direction = a_direction;
  gl_Position = vec4(a_ndc, u_far, 1.0);
}
)";

// The square root keeps the gradient quick near the horizon: d.y = 0.25 is already halfway to the
// zenith. The 0.12 keeps the cloud plane finite, with p about 8 long at the horizon, so the cloud
// texture has to repeat. Cover moves the noise threshold: at 0.5 clouds begin at n = 0.45 and are
// full at 0.65, while below 0.25 they also fade, to none at 0. The layer weights add up to 1, so
// the same thresholds suit both variants.
const char* const kSkyFragment = R"(#version 330 core
in vec3 v_direction;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform sampler2D u_clouds;
uniform vec3 u_cloud_color;
uniform float u_cloud_cover;
uniform vec2 u_wind;  // how far the clouds have drifted, in lengths of their texture
out vec4 o_color;
void main() {
  vec3 d = normalize(v_direction);
  // Up to the zenith, or down to the ground colour, which is reached a sixth of the way down.
  bool up = d.y >= 0.0;
  vec3 c = mix(u_horizon, up ? u_zenith : u_ground, min(sqrt(abs(d.y) * (up ? 1.0 : 6.0)), 1.0));
  float s = max(dot(d, -u_sun_direction), 0.0);
  // Clouds on a plane overhead: where the view meets it, less steeply towards the horizon,
  // where they thin out into the haze. Built with CLOUD_LAYERS 1 or 2 lookups.
  vec2 p = d.xz / (max(d.y, 0.0) + 0.12);
  float n = texture(u_clouds, p * 0.22 + u_wind).r;
#if CLOUD_LAYERS > 1
  n = n * 0.7 + texture(u_clouds, p * 0.61 - u_wind * 1.6).g * 0.3;
#endif
  float edge = mix(0.72, 0.3, u_cloud_cover);
  float cloud = smoothstep(edge - 0.06, edge + 0.14, n) * smoothstep(0.0, 0.18, d.y) * min(u_cloud_cover * 4.0, 1.0);
  // Thick cloud is darker underneath; all of it brightens towards the sun.
  vec3 cloud_color = u_cloud_color * (1.0 - 0.3 * cloud * cloud) + u_sun_color * (s * s * 0.12);
  c = mix(c, cloud_color, cloud * 0.95);
  // The sun's disc, hidden by cloud, and its glow: a tight bright core and a wide faint halo,
  // as powers by squaring.
  float disc = smoothstep(0.99965, 0.9999, s) * (1.0 - cloud);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s48 = s16 * s16 * s16;
  o_color = vec4(c + u_sun_color * (s48 * 0.35 + s8 * 0.1 + disc * 1.5), 1.0);
}
)";

// Takes no vertex attributes, just a draw of three vertices. The corners get v_uv (0,0), (2,0) and
// (0,2), which leaves 0 to 1 across the visible part.
const char* const kCompositeVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
  // Corners (-1,-1), (3,-1), (-1,3): the viewport is the part of the triangle inside the clip square.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Sampling by v_uv stretches the frame over the viewport whatever its size. Its alpha is passed on
// too, so the blend state matters.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_frame;
out vec4 o_color;
void main() { o_color = texture(u_frame, v_uv); }
)";

// Pixels count down from the top left, hence the flipped y: on an 800 by 600 screen (0, 0) lands
// at (-1, 1) and (400, 150) at (0, 0.5). All depths are equal, so draw order decides what is on
// top.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
uniform int u_picture;  // 1: u_atlas is an RGBA picture tinted by the colour; 0: the font's coverage
out vec4 o_color;
void main() {
  vec4 t = texture(u_atlas, v_uv);
  o_color = u_picture != 0 ? v_color * t : vec4(v_color.rgb, v_color.a * t.r);
}
)";

}  // namespace render::glsl
