/*
 * Lists the camera's fields for the engine's reflection, pairing each name with a member pointer;
 * a field added to the class stays out of this list until it gets an entry here.
 */
#include "platform/render/camera.h"

#include "platform/engine/reflect.h"

namespace render {

ENGINE_REFLECT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("viewportOrigin", &Camera::viewportOrigin)
      .field("viewportSize", &Camera::viewportSize)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("cullingMask", &Camera::cullingMask)
      .field("speedLines", &Camera::speedLines);
}

}  // namespace render
