#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/quality.h"
#include "platform/render/scene_content.h"
#include "platform/render/views.h"

namespace render {

std::string gl_renderer_name() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "unknown";
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::draw(const engine::World& world, GLuint target, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const QualitySettings q = quality_settings(quality());
  const int sw = std::max(1, static_cast<int>(std::lround(width * q.resolution_scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(height * q.resolution_scale)));

  SceneContent scene = collect_scene(world);
  std::vector<View> views = collect_views(world, sw, sh);
  stats_ = {};
  stats_.views = static_cast<int>(views.size());
  stats_.meshes = static_cast<int>(scene.opaque.size() + scene.transparent.size() + scene.textured.size() +
                                   scene.atlas.size() + scene.glossy.size());

  const ShadowMap* shadows = nullptr;
  if (q.shadow_map_size > 0 && !views.empty()) {
    // The shadowed square follows the camera that fills the screen, not the minimap.
    auto main = std::find_if(views.begin(), views.end(), [&](const View& v) { return v.covers(sw, sh); });
    stats_.draw_calls +=
        shadows_.render(scene, main != views.end() ? *main : views.front(), q.shadow_map_size, meshes_);
    shadows = &shadows_;
  }

  scene_target_.ensure(sw, sh, q.samples,
                       scene_.reversed_depth() ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_target_.fbo());
  glViewport(0, 0, sw, sh);
  // At the quality that spawns no effects, whatever is left of them is not drawn either.
  EffectsPass* effects = q.effects > 0 ? &effects_ : nullptr;
  if (effects) effects_.collect(world);
  scene_.set_detail(q.cloud_layers, q.trilinear);
  scene_.set_detail_reach(q.detail_reach);
  scene_.draw(scene, views, shadows, q.soft_shadows, meshes_, sw, sh, effects);
  stats_.draw_calls += scene_.draw_calls();
  stats_.triangles = scene_.triangles();

  // At the window's size the frame is copied (and multisampled pixels resolved) in one blit,
  // which the driver does as a plain copy. Scaled, multisampled pixels first resolve at their
  // own size; the scaling is a textured triangle, which a software renderer draws far more
  // cheaply than a scaling blit.
  const bool scaled = sw != width || sh != height;
  GLuint frame = scene_target_.color_texture();
  if (scene_target_.samples() > 1 && scaled) {
    resolve_target_.ensure(sw, sh, 1, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_target_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_target_.fbo());
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    frame = resolve_target_.color_texture();
  }
  if (scaled) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    composite_.draw(frame);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_target_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
  }
  stats_.draw_calls += 1;

  engine::Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  std::vector<UiCommand> ui = layout_interface(world, screen);
  stats_.widgets = static_cast<int>(ui.size());
  stats_.draw_calls += ui_.draw(ui, screen);
  meshes_.collect();
}

Image read_pixels(GLuint framebuffer, int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // OpenGL's rows start at the bottom.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(img.rgba.begin() + y * stride, img.rgba.begin() + (y + 1) * stride,
                     img.rgba.begin() + (height - 1 - y) * stride);
  // The frame is opaque whatever the interface's blending left in the alpha channel.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

Image Renderer::capture(const engine::World& world, int width, int height) {
  capture_target_.ensure(width, height, 1, 0);
  draw(world, capture_target_.fbo(), capture_target_.width(), capture_target_.height());
  return read_pixels(capture_target_.fbo(), capture_target_.width(), capture_target_.height());
}

}  // namespace render
