#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/render/atlas.h"
#include "platform/render/shaders.h"
#include "platform/render/textures.h"

namespace render {

namespace {

// The shadow map takes unit 1; the main texture and the atlas go beside it.
constexpr int kTextureUnit = 2;
constexpr int kAtlasUnit = 3;
constexpr int kCloudUnit = 4;
constexpr int kMaxTiles = 32;  // MAX_TILES below
#define CR_ATLAS_DEFINES "#define ATLAS 1\n#define MAX_TILES 32\n"

bool has_extension(const char* name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i)
    if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
      if (std::strcmp(e, name) == 0) return true;
  return false;
}

}  // namespace

ScenePass::ScenePass()
    : soft_shadowed_("mesh", glsl::kMeshVertex, glsl::kMeshFragment,
                     "#define SHADOWS 1\n#define SOFT_SHADOWS 1\n"),
      shadowed_("mesh", glsl::kMeshVertex, glsl::kMeshFragment, "#define SHADOWS 1\n"),
      unshadowed_("mesh", glsl::kMeshVertex, glsl::kMeshFragment),
      textured_("textured mesh", glsl::kMeshVertex, glsl::kMeshFragment, "#define TEXTURED 1\n"),
      atlas_soft_shadowed_("atlas mesh", glsl::kMeshVertex, glsl::kMeshFragment,
                           CR_ATLAS_DEFINES "#define SHADOWS 1\n#define SOFT_SHADOWS 1\n"),
      atlas_shadowed_("atlas mesh", glsl::kMeshVertex, glsl::kMeshFragment,
                      CR_ATLAS_DEFINES "#define SHADOWS 1\n"),
      atlas_unshadowed_("atlas mesh", glsl::kMeshVertex, glsl::kMeshFragment, CR_ATLAS_DEFINES),
      glossy_soft_shadowed_("glossy mesh", glsl::kMeshVertex, glsl::kMeshFragment,
                            "#define GLOSS 1\n#define SHADOWS 1\n#define SOFT_SHADOWS 1\n"),
      glossy_shadowed_("glossy mesh", glsl::kMeshVertex, glsl::kMeshFragment,
                       "#define GLOSS 1\n#define SHADOWS 1\n"),
      glossy_unshadowed_("glossy mesh", glsl::kMeshVertex, glsl::kMeshFragment, "#define GLOSS 1\n"),
      sky_("sky", glsl::kSkyVertex, glsl::kSkyFragment, "#define CLOUD_LAYERS 2\n"),
      cheap_sky_("sky", glsl::kSkyVertex, glsl::kSkyFragment, "#define CLOUD_LAYERS 1\n") {
  reversed_depth_ = has_extension("GL_ARB_clip_control");
  for (const Shader* s : {&soft_shadowed_, &shadowed_, &atlas_soft_shadowed_, &atlas_shadowed_,
                          &glossy_soft_shadowed_, &glossy_shadowed_}) {
    s->use();
    s->set("u_shadow_map", 1);
  }
  const std::vector<AtlasTile>& tiles = atlas_tiles();
  if (tiles.size() > static_cast<std::size_t>(kMaxTiles))
    throw std::logic_error("the atlas has more tiles than its shaders take: raise MAX_TILES");
  std::vector<float> tile_sizes;
  for (const AtlasTile& t : tiles) tile_sizes.insert(tile_sizes.end(), {t.width, t.height, t.repeat_from});
  for (const Shader* s : {&atlas_soft_shadowed_, &atlas_shadowed_, &atlas_unshadowed_}) {
    s->use();
    s->set("u_atlas", kAtlasUnit);
    glUniform3fv(s->location("u_tiles"), static_cast<GLsizei>(tiles.size()), tile_sizes.data());
  }
  textured_.use();
  textured_.set("u_main_texture", kTextureUnit);
  // The wrap mode is the material's, so it goes with the draw rather than with the texture.
  glGenSamplers(1, &repeat_sampler_);
  glGenSamplers(1, &clamp_sampler_);
  for (GLuint sampler : {repeat_sampler_, clamp_sampler_}) {
    const GLint wrap = sampler == repeat_sampler_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  glGenSamplers(1, &atlas_sampler_);
  glGenSamplers(1, &atlas_nearest_mip_sampler_);
  for (GLuint sampler : {atlas_sampler_, atlas_nearest_mip_sampler_}) {
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        sampler == atlas_sampler_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }

  for (const Shader* s : {&sky_, &cheap_sky_}) {
    s->use();
    s->set("u_clouds", kCloudUnit);
  }
  const Image& clouds = cloud_noise();
  glGenTextures(1, &cloud_texture_);
  glBindTexture(GL_TEXTURE_2D, cloud_texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, clouds.width, clouds.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               clouds.rgba.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The nearest mip level is plenty for soft clouds, at half the lookups of blending two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenVertexArrays(1, &sky_vao_);
  glGenBuffers(1, &sky_vbo_);
  glBindVertexArray(sky_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(SkyVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkyVertex, ndc)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SkyVertex, direction)));
  glBindVertexArray(0);
}

ScenePass::~ScenePass() {
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t);
  glDeleteTextures(1, &atlas_texture_);
  glDeleteTextures(1, &cloud_texture_);
  glDeleteSamplers(1, &atlas_sampler_);
  glDeleteSamplers(1, &atlas_nearest_mip_sampler_);
  glDeleteSamplers(1, &repeat_sampler_);
  glDeleteSamplers(1, &clamp_sampler_);
  glDeleteBuffers(1, &sky_vbo_);
  glDeleteVertexArrays(1, &sky_vao_);
}

void ScenePass::draw_sky(const View& v, const Sun& sun, bool behind_meshes, FaceCulling& culling) {
  culling.apply(true, 1);  // the quad has no back to skip, whatever the mesh before wanted
  glEnable(GL_DEPTH_TEST);
  if (behind_meshes) {
    // Only where the depth is still the far plane's.
    glDepthFunc(reversed_depth_ ? GL_GEQUAL : GL_LEQUAL);
    glDepthMask(GL_FALSE);
  } else {
    // The sky lays down the far depth over its viewport in place of a depth clear: a clear
    // confined by the scissor is a synchronous fill on a software renderer, which first waits
    // for everything drawn before it (the shadow map among them).
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
  }
  const Shader& sky = cloud_layers_ > 1 ? sky_ : cheap_sky_;
  sky.use();
  sky.set("u_far", reversed_depth_ ? 0.0f : 1.0f);
  sky.set("u_zenith", sky_colors_.zenith);
  sky.set("u_horizon", sky_colors_.horizon);
  sky.set("u_ground", sky_colors_.ground);
  sky.set("u_sun_direction", sun.direction);
  sky.set("u_sun_color", sun.color);
  sky.set("u_cloud_color", sky_colors_.clouds);
  sky.set("u_cloud_cover", sky_colors_.cloud_cover);
  // A slow drift, a few minutes for the texture's length; wrapped, so it keeps its precision.
  sky.set("u_wind", engine::Vec2(std::fmod(time_ * 0.004f, 1.0f), std::fmod(time_ * 0.0017f, 1.0f)));
  glActiveTexture(GL_TEXTURE0 + kCloudUnit);
  glBindTexture(GL_TEXTURE_2D, cloud_texture_);
  glActiveTexture(GL_TEXTURE0);
  const std::array<SkyVertex, 4> corners = sky_corners(v);
  glBindVertexArray(sky_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++draw_calls_;
}

void ScenePass::draw_items(const std::vector<DrawItem>& items, const View& v, const Frustum& frustum,
                           MeshCache& meshes, FaceCulling& culling, bool see_through) {
  for (const auto& item : items) {
    const MeshRenderer& r = *item.renderer;
    // A layer outside 0..31 belongs to no mask bit and is drawn by every camera.
    if (r.layer >= 0 && r.layer < 32 && !(v.culling_mask & (1u << r.layer))) continue;
    glm::mat3 linear(item.model);
    const float determinant = glm::determinant(linear);
    // A zero scale flattens the object to nothing, and its normals cannot be inverted.
    if (std::fabs(determinant) < 1e-12f) continue;
    const GpuMesh* m = meshes.find(r);
    if (!m || m->index_count == 0 || !frustum.may_see(*m, item.model)) continue;
    if (!in_draw_range(r, nearest_distance(*m, item.model, v.eye), detail_reach_)) continue;
    if (mesh_ == &textured_) {
      GLuint t = texture(r.mainTexture);
      if (!t) continue;
      glActiveTexture(GL_TEXTURE0 + kTextureUnit);
      glBindTexture(GL_TEXTURE_2D, t);
      glBindSampler(kTextureUnit, r.mainTextureRepeat ? repeat_sampler_ : clamp_sampler_);
      glActiveTexture(GL_TEXTURE0);
      mesh_->set("u_texture_scale", r.mainTextureScale);
      mesh_->set("u_texture_offset", r.mainTextureOffset);
    } else if (is_atlas(mesh_)) {
      mesh_->set("u_tile", static_cast<float>(std::max(item.tile, 0)));
      mesh_->set("u_atlas_scale", r.atlasScale > 0 ? r.atlasScale : 1.0f);
      const glm::vec4 corner =
          r.shape == Shape::mesh ? glm::vec4(0, 0, 0, 1) : glm::vec4(-0.5f, -0.5f, -0.5f, 1);
      mesh_->set("u_uv_origin", engine::Vec3(item.model * corner));
    }
    // Glass shows its far faces through its near ones.
    culling.apply(m->double_sided || see_through, determinant);
    mesh_->set("u_model", item.model);
    mesh_->set("u_normal_matrix", glm::transpose(glm::inverse(linear)));
    mesh_->set("u_color", engine::Color{r.color.r * dim_, r.color.g * dim_, r.color.b * dim_, r.color.a});
    mesh_->set("u_metallic", std::clamp(r.metallic, 0.0f, 1.0f));
    mesh_->set("u_gloss", std::clamp(r.gloss, 0.0f, 1.0f));
    mesh_->set("u_unlit", r.unlit ? 1 : 0);
    glBindVertexArray(m->vao);
    glDrawElements(GL_TRIANGLES, m->index_count, GL_UNSIGNED_INT, nullptr);
    ++draw_calls_;
    triangles_ += m->index_count / 3;
  }
}

void ScenePass::draw_reflection(const SceneContent& scene, const View& v, const Frustum& frustum,
                                MeshCache& meshes, FaceCulling& culling) {
  // Mirrored in the plane y = h: y becomes 2h - y. The mirrored winding is the face culling's
  // business (the model's determinant turns negative). Shadows would be looked up under the
  // floor, so the reflection goes without them.
  const float h = scene.mirror_height;
  const glm::mat4 mirror = glm::translate(glm::mat4(1), engine::Vec3(0, 2 * h, 0)) *
                           glm::scale(glm::mat4(1), engine::Vec3(1, -1, 1));
  reflected_.clear();
  // The glossy meshes (the cars) are mirrored too, without their clear coat.
  for (const std::vector<DrawItem>* items :
       {static_cast<const std::vector<DrawItem>*>(&sorted_), &scene.glossy})
    for (const DrawItem& d : *items) {
      // What stands lower than the floor (the floor's own markings among it) has nothing to
      // mirror: its reflection would stand above the floor, over the thing itself.
      if (d.model[3].y < h - 0.01f) continue;
      reflected_.push_back({d.renderer, mirror * d.model, d.tile});
    }
  const Shader* view_variant = mesh_;
  mesh_ = &unshadowed_;
  set_view(unshadowed_, v, scene.sun);
  dim_ = scene.mirror_strength;
  draw_items(reflected_, v, frustum, meshes, culling, false);
  dim_ = 1;
  mesh_ = view_variant;
  mesh_->use();
}

void ScenePass::set_view(const Shader& s, const View& v, const Sun& sun) const {
  s.use();
  s.set("u_view_projection", (reversed_depth_ ? v.reversed_projection : v.projection) * v.view);
  s.set("u_eye", v.eye);
  s.set("u_sun_direction", sun.direction);
  s.set("u_sun_color", sun.color);
  s.set("u_ambient", sun.ambient);
  s.set("u_fog_color", sky_colors_.horizon);
  s.set("u_sky_zenith", sky_colors_.zenith);
  // Thin enough that the far end of a course is hazy, not gone; a map from above has none.
  s.set("u_fog_density", v.orthographic ? 0.0f : std::max(1.2f / v.far_clip, 0.0004f) * sky_colors_.haze);
}

void ScenePass::draw_textured(const std::vector<DrawItem>& items, const View& v, const Sun& sun,
                              const Frustum& frustum, MeshCache& meshes, FaceCulling& culling) {
  if (items.empty()) return;
  const Shader* view_variant = mesh_;
  mesh_ = &textured_;
  set_view(textured_, v, sun);
  draw_items(items, v, frustum, meshes, culling, false);
  glBindSampler(kTextureUnit, 0);
  mesh_ = view_variant;
  mesh_->use();
}

bool ScenePass::is_atlas(const Shader* s) const {
  return s == &atlas_soft_shadowed_ || s == &atlas_shadowed_ || s == &atlas_unshadowed_;
}

void ScenePass::bind_atlas() {
  if (!atlas_texture_) {
    // Painted on the first frame that shows a tile, then kept for the process.
    const AtlasPixels& a = texture_atlas();
    glGenTextures(1, &atlas_texture_);
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t level = 0; level < a.levels.size(); ++level) {
      const int s = std::max(1, a.size >> level);
      glTexImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(level), GL_RGBA8, s, s, a.layers, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, a.levels[level].data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(a.levels.size()) - 1);
  }
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_texture_);
  glBindSampler(kAtlasUnit, trilinear_ ? atlas_sampler_ : atlas_nearest_mip_sampler_);
  glActiveTexture(GL_TEXTURE0);
}

void ScenePass::draw_atlas(const std::vector<DrawItem>& items, const View& v, const Sun& sun,
                           const ShadowMap* shadows, bool soft_shadows, const Frustum& frustum,
                           MeshCache& meshes, FaceCulling& culling) {
  if (items.empty()) return;
  const Shader* view_variant = mesh_;
  mesh_ = !shadows ? &atlas_unshadowed_ : soft_shadows ? &atlas_soft_shadowed_ : &atlas_shadowed_;
  set_view(*mesh_, v, sun);
  if (shadows) {
    mesh_->set("u_light_view_projection", shadows->light_view_projection());
    mesh_->set("u_shadow_texel", 1.0f / static_cast<float>(shadows->size()));
  }
  bind_atlas();
  // Near to far, like the plain meshes.
  atlas_sorted_ = items;
  std::sort(atlas_sorted_.begin(), atlas_sorted_.end(), [&](const DrawItem& a, const DrawItem& b) {
    const engine::Vec3 da = engine::Vec3(a.model[3]) - v.eye, db = engine::Vec3(b.model[3]) - v.eye;
    return glm::dot(da, da) < glm::dot(db, db);
  });
  draw_items(atlas_sorted_, v, frustum, meshes, culling, false);
  mesh_ = view_variant;
  mesh_->use();
}

void ScenePass::draw_glossy(const std::vector<DrawItem>& items, const View& v, const Sun& sun,
                            const ShadowMap* shadows, bool soft_shadows, const Frustum& frustum,
                            MeshCache& meshes, FaceCulling& culling) {
  if (items.empty()) return;
  const Shader* view_variant = mesh_;
  mesh_ = !shadows ? &glossy_unshadowed_ : soft_shadows ? &glossy_soft_shadowed_ : &glossy_shadowed_;
  set_view(*mesh_, v, sun);
  if (shadows) {
    mesh_->set("u_light_view_projection", shadows->light_view_projection());
    mesh_->set("u_shadow_texel", 1.0f / static_cast<float>(shadows->size()));
  }
  glossy_sorted_ = items;
  std::sort(glossy_sorted_.begin(), glossy_sorted_.end(), [&](const DrawItem& a, const DrawItem& b) {
    const engine::Vec3 da = engine::Vec3(a.model[3]) - v.eye, db = engine::Vec3(b.model[3]) - v.eye;
    return glm::dot(da, da) < glm::dot(db, db);
  });
  draw_items(glossy_sorted_, v, frustum, meshes, culling, false);
  mesh_ = view_variant;
  mesh_->use();
}

GLuint ScenePass::texture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const Image* img = builtin_texture(name);
  GLuint t = 0;
  if (img) {
    glGenTextures(1, &t);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img->rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
  }
  textures_.emplace(name, t);
  return t;
}

void ScenePass::draw(const SceneContent& scene, const std::vector<View>& views, const ShadowMap* shadows,
                     bool soft_shadows, MeshCache& meshes, int width, int height, EffectsPass* effects) {
  draw_calls_ = 0;
  triangles_ = 0;
  sky_colors_ = scene.sky;
  time_ = scene.time;
  if (reversed_depth_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  const GLenum nearer = reversed_depth_ ? GL_GREATER : GL_LESS;
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearDepth(reversed_depth_ ? 0.0 : 1.0);
  // Where no camera looks (menus) the frame is a dark blue-grey, not black.
  glClearColor(0.08f, 0.09f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  glEnable(GL_SCISSOR_TEST);
  FaceCulling culling(true);
  bool depth_cleared = true;  // until a view has drawn
  for (const View& v : views) {
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, v.width, v.height);
    // The first view over the whole frame finds the depth cleared: its sky goes in after the
    // opaque meshes, and only the pixels they leave are shaded.
    const bool sky_last = depth_cleared && !v.orthographic && v.covers(width, height);
    depth_cleared = false;
    if (!sky_last) draw_sky(v, scene.sun, false, culling);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(nearer);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // A map from above shows no shadows: the shadowed square follows the main camera.
    const bool shadowed = shadows && !v.orthographic;
    mesh_ = !shadowed ? &unshadowed_ : soft_shadows ? &soft_shadowed_ : &shadowed_;
    set_view(*mesh_, v, scene.sun);
    const Frustum frustum(v.projection * v.view);
    if (shadowed) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadows->texture());
      glActiveTexture(GL_TEXTURE0);
      mesh_->set("u_light_view_projection", shadows->light_view_projection());
      mesh_->set("u_shadow_texel", 1.0f / static_cast<float>(shadows->size()));
    }
    // Near to far, so the depth test spares the shading of what nearer meshes hide.
    sorted_ = scene.opaque;
    auto eye_distance = [&](const DrawItem& d) {
      engine::Vec3 to = engine::Vec3(d.model[3]) - v.eye;
      return glm::dot(to, to);
    };
    std::sort(sorted_.begin(), sorted_.end(),
              [&](const DrawItem& a, const DrawItem& b) { return eye_distance(a) < eye_distance(b); });
    if (scene.mirror_strength > 0 && !v.orthographic) draw_reflection(scene, v, frustum, meshes, culling);
    // The cars' glossy paint and glass first: they are near and hide much of the road.
    draw_glossy(scene.glossy, v, scene.sun, shadowed ? shadows : nullptr, soft_shadows, frustum, meshes,
                culling);
    draw_items(sorted_, v, frustum, meshes, culling, false);
    draw_atlas(scene.atlas, v, scene.sun, shadowed ? shadows : nullptr, soft_shadows, frustum, meshes,
               culling);
    draw_textured(scene.textured, v, scene.sun, frustum, meshes, culling);
    if (sky_last) {
      draw_sky(v, scene.sun, true, culling);
      glDepthFunc(nearer);
      glDepthMask(GL_TRUE);
      mesh_->use();
    }

    if (!scene.transparent.empty()) {
      sorted_ = scene.transparent;
      std::stable_sort(sorted_.begin(), sorted_.end(), [&](const DrawItem& a, const DrawItem& b) {
        return eye_distance(a) > eye_distance(b);
      });
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      draw_items(sorted_, v, frustum, meshes, culling, true);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    if (effects && !v.orthographic) {
      culling.apply(true, 1);
      effects->draw(v, reversed_depth_);
      draw_calls_ += effects->draw_calls();
      triangles_ += effects->triangles();
      glDepthFunc(nearer);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  // The shadow pass, the interface and the inspector expect the usual conventions.
  if (reversed_depth_) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  glDepthFunc(GL_LESS);
}

}  // namespace render
