#pragma once
// The render quality setting, process-wide like the player's settings that choose it.
namespace render {

// The distances at which meshes give way to their coarse copies (cars, props, buildings), times
// these: triangles cost this renderer as much as pixels, so the lower levels draw the coarse
// copies nearer, and a car's body, many times a prop's triangles, nearer still.
struct DetailReach {
  float all;
  float costly;  // for the meshes marked `costlyDetail`
};

struct QualitySettings {
  int samples;             // multisampling of the 3D scene; 1 for none
  int shadow_map_size;     // texels along a side of the sun's shadow map; 0 for no shadows
  float resolution_scale;  // of the 3D scene against the window; the interface stays sharp
  bool soft_shadows;       // shadow edges blurred over three texels, not one
  float effects;           // share of each effect's particle budget; 0 for no effects at all
  int cloud_layers;        // looked up a sky pixel: 2 drift across each other, 1 is the cheap sky
  bool trilinear;          // textures blend between mip levels; without, a texel lookup is half the work
  DetailReach detail_reach;
};

inline constexpr int kQualityLevels = 4;
inline constexpr int kDefaultQuality = 1;

// 0 very high, 1 high, 2 medium, 3 low. Levels out of range are clamped.
void set_quality(int level);
int quality();
QualitySettings quality_settings(int level);
const char* quality_name(int level);

}  // namespace render
