#pragma once
// Scrolls the main texture of its object's material along v, half a texture length a second
// towards negative v, repeating, so arrow markings seem to run along the track. The offset
// follows the game clock, so the arrows keep their phase while hidden. The renderer draws the
// offset from the material (MeshRenderer's main texture).
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/mesh.h"

class animatedArrow : public engine::Component {
  ENGINE_COMPONENT(animatedArrow)
  // The texture offset of "_MainTex" written by the last frame, and whether it repeats.
  engine::Vec2 mainTextureOffset() const { return offset_; }
  bool repeats() const { return repeat_; }

  void on_start() override;
  void on_frame() override;

 private:
  float scrollSpeed = -0.5f;
  engine::Ref<render::MeshRenderer> rend;
  engine::Vec2 offset_{0};
  bool repeat_ = false;
};
