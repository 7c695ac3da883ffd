#pragma once
// Which triangles a draw skips. One-sided meshes wind outward (see MeshData); whether that
// shows clockwise or counter-clockwise on screen depends on the view: the scene's cameras
// mirror the world (its z axis points into the screen, OpenGL's out of it), the shadow map's
// light view does not, and a model whose scale mirrors its mesh flips the winding once more.
#include "platform/render/gl.h"

namespace render {

class FaceCulling {
 public:
  explicit FaceCulling(bool view_mirrors) : view_mirrors_(view_mirrors) {}
  ~FaceCulling() { glDisable(GL_CULL_FACE); }
  FaceCulling(const FaceCulling&) = delete;
  FaceCulling& operator=(const FaceCulling&) = delete;

  // Before a draw; `model_determinant` of the model matrix's linear part. The GL state only
  // changes when the mesh before needed another.
  void apply(bool double_sided, float model_determinant) {
    const int want = double_sided ? 0 : ((model_determinant < 0) != view_mirrors_ ? 2 : 1);
    if (want == state_) return;
    if (want == 0) {
      glDisable(GL_CULL_FACE);
    } else {
      if (state_ <= 0) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      }
      glFrontFace(want == 1 ? GL_CCW : GL_CW);
    }
    state_ = want;
  }

 private:
  bool view_mirrors_;
  int state_ = -1;  // unknown, then 0 both sides drawn, 1 counter-clockwise front, 2 clockwise front
};

}  // namespace render
