/*
 * Works out how much of the screen's top and bottom the active banner strips cover and writes the
 * two shares to the canvas on the same object. Both depths start from zero in every late frame, so
 * a strip that has gone gives its room back without any notice.
 */
#include "platform/ads/banner_space.h"

#include <algorithm>

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace ads {

namespace {

const ui::Canvas* canvas_above(const engine::SceneObject& obj) {
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    if (auto* c = o->get_component<ui::Canvas>()) return c;
  return nullptr;
}

}  // namespace

void BannerSpace::on_late_frame() {
  auto* canvas = object().get_component<ui::Canvas>();
  if (!canvas) return;
  const engine::Vec2 screen = world().input().screen_size();
  float top = 0, bottom = 0;
  if (screen.x > 0 && screen.y > 0)
    for (BannerStrip* b : world().find_components<BannerStrip>()) {
      if (!b->is_active_and_enabled() || b->object().being_destroyed()) continue;
      auto* strip = b->object().get_component<ui::Widget>();
      const ui::Canvas* own = strip ? canvas_above(strip->object()) : nullptr;
      // The canvas that holds the strip is skipped, or it would shrink away from its own banner.
      if (!own || !own->enabled() || own == canvas) continue;
      // The strip's edges on the screen, rows from the top.
      const engine::Vec2 centre = own->canvas_to_screen(strip->canvas_center(), screen);
      const float half = std::abs(strip->canvas_size().y) * 0.5f * own->scale_for(screen);
      // On a screen 1080 high, a top strip centred at row 45 with half 45 gives 90 / 1080, about
      // 0.083; the deepest strip wins.
      if (b->position == AdPosition::Top)
        top = std::max(top, (centre.y + half) / screen.y);
      else
        bottom = std::max(bottom, 1 - (centre.y - half) / screen.y);
    }
  canvas->clearTop = std::clamp(top, 0.0f, 1.0f);
  canvas->clearBottom = std::clamp(bottom, 0.0f, 1.0f);
}

ENGINE_REFLECT(BannerStrip) {
  t.field("position", &BannerStrip::position);
}

ENGINE_REFLECT(BannerSpace) {}

}  // namespace ads
