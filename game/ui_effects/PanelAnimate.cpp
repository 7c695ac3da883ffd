/*
 * Grows a panel to full size in a routine, with a generation number for each panel deciding which
 * routine may write its scale. AnimateIn raises the number and hands it to the routine it starts;
 * an older routine finds the mismatch at its next step and leaves the scale alone.
 */
#include "game/ui_effects/PanelAnimate.h"

#include <algorithm>

#include "game/ui_effects/element_space.h"
#include "platform/engine/reflect.h"

namespace fx = game::ui_effects;

// The result points into pops_, which a later call may shrink or regrow, so use it at once and
// don't hold it across a wait.
unsigned& PanelAnimate::generation_of(engine::SceneObject& panel) {
  std::erase_if(pops_, [](const Pop& p) { return !p.panel; });
  for (auto& p : pops_)
    if (p.panel.get() == &panel) return p.generation;
  pops_.push_back({&panel, 0});
  return pops_.back().generation;
}

void PanelAnimate::AnimateIn(engine::SceneObject* Panel) {
  if (!Panel) return;
  unsigned g = ++generation_of(*Panel);
  Panel->set_local_scale(engine::Vec3(0.1f));
  start_routine(pop(Panel, g));
}

engine::Routine PanelAnimate::pop(engine::Ref<engine::SceneObject> panel, unsigned generation) {
  constexpr double kSeconds = 0.1;
  const engine::Vec3 from(0.1f), to(1);
  const double began = time().time;
  for (;;) {
    co_await engine::next_frame();
    auto* p = panel.get();
    if (!p || generation_of(*p) != generation) co_return;
    double t = (time().time - began) / kSeconds;
    if (t >= 1 - engine::Time::kEpsilon) break;
    p->set_local_scale(from + (to - from) * fx::ease_out(static_cast<float>(t)));
  }
  if (auto* p = panel.get()) p->set_local_scale(to);
}

ENGINE_REFLECT(PanelAnimate) {
  t.op("AnimateIn", &PanelAnimate::AnimateIn);
}
