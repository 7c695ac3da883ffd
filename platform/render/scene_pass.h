#pragma once
// The 3D part of a frame: for each view, its sky, then the opaque meshes, then the see-through
// ones from far to near.
#include <map>
#include <string>
#include <vector>

#include "platform/render/culling.h"
#include "platform/render/effects_pass.h"
#include "platform/render/face_culling.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/scene_content.h"
#include "platform/render/shader.h"
#include "platform/render/shadow_map.h"
#include "platform/render/sky.h"
#include "platform/render/views.h"

namespace render {

class ScenePass {
 public:
  ScenePass();
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;
  // Clears the bound framebuffer of `width` x `height` and draws the views into it, in its
  // pixels. `shadows` is null when they are off.
  // `effects` (null: none) go over each perspective view after its meshes.
  void draw(const SceneContent& scene, const std::vector<View>& views, const ShadowMap* shadows,
            bool soft_shadows, MeshCache& meshes, int width, int height, EffectsPass* effects = nullptr);
  // How many lookups of the clouds' noise a sky pixel makes (1 or 2), and whether the atlas
  // blends between its mip levels.
  void set_detail(int cloud_layers, bool trilinear) {
    cloud_layers_ = cloud_layers;
    trilinear_ = trilinear;
  }
  // The meshes' draw ranges (minDistance, maxDistance) times these.
  void set_detail_reach(DetailReach reach) { detail_reach_ = reach; }
  int draw_calls() const { return draw_calls_; }
  long triangles() const { return triangles_; }
  // Whether views use reversed depth (the driver has clip control): the depth buffer is float then.
  bool reversed_depth() const { return reversed_depth_; }

 private:
  void draw_sky(const View& v, const Sun& sun, bool behind_meshes, FaceCulling& culling);
  void draw_items(const std::vector<DrawItem>& items, const View& v, const Frustum& frustum,
                  MeshCache& meshes, FaceCulling& culling, bool see_through);
  void set_view(const Shader& s, const View& v, const Sun& sun) const;
  void draw_textured(const std::vector<DrawItem>& items, const View& v, const Sun& sun,
                     const Frustum& frustum, MeshCache& meshes, FaceCulling& culling);
  void draw_atlas(const std::vector<DrawItem>& items, const View& v, const Sun& sun, const ShadowMap* shadows,
                  bool soft_shadows, const Frustum& frustum, MeshCache& meshes, FaceCulling& culling);
  bool is_atlas(const Shader* s) const;
  void draw_glossy(const std::vector<DrawItem>& items, const View& v, const Sun& sun,
                   const ShadowMap* shadows, bool soft_shadows, const Frustum& frustum, MeshCache& meshes,
                   FaceCulling& culling);
  // Uploads the atlas on first use and binds it with its sampler.
  void bind_atlas();
  // The GL texture of a built-in picture, uploaded on first use; 0 for an unknown name.
  GLuint texture(const std::string& name);
  void draw_reflection(const SceneContent& scene, const View& v, const Frustum& frustum, MeshCache& meshes,
                       FaceCulling& culling);
  Shader soft_shadowed_, shadowed_, unshadowed_, textured_;
  float dim_ = 1;  // what the colours are multiplied by: below 1 for a reflection
  Shader atlas_soft_shadowed_, atlas_shadowed_, atlas_unshadowed_;
  Shader glossy_soft_shadowed_, glossy_shadowed_, glossy_unshadowed_;
  Shader sky_, cheap_sky_;
  const Shader* mesh_ = &unshadowed_;  // the variant of this view
  GLuint sky_vao_ = 0, sky_vbo_ = 0;
  GLuint repeat_sampler_ = 0, clamp_sampler_ = 0;
  GLuint atlas_texture_ = 0, atlas_sampler_ = 0;
  GLuint cloud_texture_ = 0;
  int cloud_layers_ = 2;
  bool trilinear_ = true;
  GLuint atlas_nearest_mip_sampler_ = 0;
  float time_ = 0;
  std::map<std::string, GLuint, std::less<>> textures_;
  SkyColors sky_colors_;
  // Kept between frames for their capacity.
  std::vector<DrawItem> sorted_, atlas_sorted_, glossy_sorted_, reflected_;
  int draw_calls_ = 0;
  long triangles_ = 0;
  bool reversed_depth_ = false;
  DetailReach detail_reach_{1, 1};
};

}  // namespace render
