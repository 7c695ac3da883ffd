/*
 * Puts menu panels in place once at start, through a helper that skips a panel whose reference is
 * empty.
 */
#include "game/ui_effects/AllPanels.h"

#include "game/ui_effects/element_space.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace fx = game::ui_effects;

void AllPanels::on_start() {
  engine::Vec2 screen = world().input().screen_size();
  float w = screen.x, h = screen.y;
  auto place = [](engine::Ref<engine::SceneObject>& panel, engine::Vec3 p) {
    if (auto* o = panel.get()) fx::set_local_position(*o, p);
  };
  // Both sides must reach the limit: 1920 × 1000 takes the other branch, where the chapter and
  // level panels keep the places they had.
  if (w >= 1920 && h >= 1080) {
    place(CarPanel, {w, 0, 0});
    place(ChapPanel, {w, h, 0});
    place(LevelPanel, {0, h, 0});
  } else {
    place(CarPanel, {2420, 0, 0});
  }
}

ENGINE_REFLECT(AllPanels) {
  t.field("MainPanel", &AllPanels::MainPanel)
      .field("CarPanel", &AllPanels::CarPanel)
      .field("ChapPanel", &AllPanels::ChapPanel)
      .field("LevelPanel", &AllPanels::LevelPanel);
}
