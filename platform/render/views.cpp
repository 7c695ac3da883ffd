/*
 * Turns the world's enabled cameras into a sorted list of views, each with its matrices and a
 * pixel rectangle. The aspect ratio comes from the rounded and cut rectangle, so that is worked
 * out before the projection. The list is then sorted by depth, which screen_view relies on when it
 * searches from the back.
 */
#include "platform/render/views.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"

namespace render {

namespace {

int to_pixels(float share, int size) {
  return static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * static_cast<float>(size)));
}

}  // namespace

glm::mat4 view_matrix(engine::Vec3 position, engine::Quat rotation) {
  glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
  // The inverse leaves z pointing forward; the scale then flips it, so a point 5 ahead of the eye
  // ends at z = -5.
  return glm::scale(glm::mat4(1), engine::Vec3(1, 1, -1)) * glm::inverse(world);
}

std::vector<View> collect_views(const engine::World& world, int frame_width, int frame_height) {
  std::vector<View> views;
  for (const auto& owned : world.objects()) {
    const engine::SceneObject& o = *owned;
    if (o.being_destroyed() || !o.active_in_hierarchy()) continue;
    auto* cam = o.get_component<Camera>();
    if (!cam || !cam->enabled()) continue;

    static const Camera kDefaults;
    const Camera& c = *cam;
    View v;
    v.object = &o;
    v.eye = o.position();
    v.forward = o.forward();
    v.view = view_matrix(v.eye, o.rotation());
    v.near_clip = std::max(c.nearClip, 0.01f);
    // Keeps far beyond near, since the reversed matrices divide by their difference.
    v.far_clip = std::max(c.farClip, v.near_clip + 0.01f);
    v.orthographic = c.orthographic;
    v.depth = c.depth;
    v.culling_mask = c.cullingMask;
    v.speed_lines = std::isfinite(c.speedLines) ? std::clamp(c.speedLines, 0.0f, 1.0f) : 0;
    v.field_of_view =
        std::isfinite(c.fieldOfView) ? std::clamp(c.fieldOfView, 1.0f, 179.0f) : kDefaults.fieldOfView;
    v.x = to_pixels(c.viewportOrigin.x, frame_width);
    v.y = to_pixels(c.viewportOrigin.y, frame_height);
    // Cut at the frame's edge: in a frame 1000 wide, origin 0.75 and size 0.5 give x = 750 and
    // width 250, not 500.
    v.width = std::min(to_pixels(c.viewportSize.x, frame_width), frame_width - v.x);
    v.height = std::min(to_pixels(c.viewportSize.y, frame_height), frame_height - v.y);
    if (v.width <= 0 || v.height <= 0) continue;
    float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    if (v.orthographic) {
      float h = std::max(c.orthographicSize, 0.01f);
      v.projection = glm::ortho(-h * aspect, h * aspect, -h, h, v.near_clip, v.far_clip);
      v.reversed_projection = v.projection;
      v.reversed_projection[2][2] = 1 / (v.far_clip - v.near_clip);
      v.reversed_projection[3][2] = v.far_clip / (v.far_clip - v.near_clip);
    } else {
      v.projection = glm::perspective(glm::radians(v.field_of_view), aspect, v.near_clip, v.far_clip);
      v.reversed_projection = v.projection;
      // After the divide by w = -z, depth is near * (z + far) / ((far - near) * -z): 1 at z =
      // -near, 0 at z = -far.
      v.reversed_projection[2][2] = v.near_clip / (v.far_clip - v.near_clip);
      v.reversed_projection[3][2] = v.far_clip * v.near_clip / (v.far_clip - v.near_clip);
    }
    views.push_back(v);
  }
  // Stable, so cameras of equal depth keep the world's object order and the later one counts as
  // drawn last.
  std::stable_sort(views.begin(), views.end(),
                   [](const View& a, const View& b) { return a.depth < b.depth; });
  return views;
}

// The result points into `views`, so it must not outlive that vector or a change to it.
const View* screen_view(const std::vector<View>& views, int frame_width, int frame_height) {
  for (auto it = views.rbegin(); it != views.rend(); ++it)
    if (it->covers(frame_width, frame_height)) return &*it;
  return nullptr;
}

}  // namespace render
