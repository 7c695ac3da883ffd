#pragma once
// Where the start-up screen's intro and notice sit on the 1920 x 1080 reference canvas (centre
// origin, y up).
#include "scenes/screen_layout.h"

namespace scenes::splash_layout {

using engine::Vec2;

// The background and the intro cover the whole canvas.
inline constexpr Vec2 screen{1920, 1080};
inline constexpr TextBox title{{0, 120}, 120, {1400, 180}};
inline constexpr TextBox tagline{{0, -20}, 44, {1400, 70}};
// Road markings in a row under the title.
inline constexpr int stripes = 6;
inline constexpr Vec2 stripe_size{160, 18};
constexpr Vec2 stripe_at(int k) {
  return {-700.0f + 280.0f * static_cast<float>(k), -160};
}
inline constexpr Rect skip{{800, -470}, {220, 80}};
// The notice while the garage loads.
inline constexpr Vec2 game_start_panel{900, 200};
inline constexpr TextAt game_start_text{{0, 0}, 48};

}  // namespace scenes::splash_layout
