#include "game/ui_effects/PanelGridView.h"

#include <algorithm>

#include "game/ui_effects/element_space.h"
#include "platform/engine/reflect.h"

namespace fx = game::ui_effects;

void PanelGridView::on_frame() {
  // Taken on the first frame, after every start step, so the grid's own layout at start counts.
  if (!placed_) {
    homes_.clear();
    for (auto& p : Panels) homes_.push_back(p ? fx::local_position(*p) : engine::Vec3(0));
  }
  engine::Vec3 target(0);
  for (std::size_t i = 0; i < Panels.size() && i < homes_.size(); ++i)
    if (auto* p = Panels[i].get(); p && p->active_self()) {
      target = homes_[i];
      break;
    }
  if (!placed_) {
    view_ = target;
    placed_ = true;
  } else {
    view_ += (target - view_) * std::clamp(Blend, 0.0f, 1.0f);
    // Within half a unit it has arrived: no endless creeping by fractions of a pixel.
    if (glm::length(target - view_) < 0.5f) view_ = target;
  }
  for (std::size_t i = 0; i < Panels.size() && i < homes_.size(); ++i)
    if (auto* p = Panels[i].get()) fx::set_local_position(*p, homes_[i] - view_);
}

ENGINE_REFLECT(PanelGridView) {
  t.field("Panels", &PanelGridView::Panels)
      .field("Blend", &PanelGridView::Blend)
      .property("view", [](PanelGridView& g) { return g.view(); });
}
