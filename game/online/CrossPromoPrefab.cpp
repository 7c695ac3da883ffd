/*
 * Freezes game time while a promotion is up, shows its picture and opens its link on request.
 * on_created saves the time scale and sets it to 0; ClosePopup gives it back, or on_destroyed does
 * if the popup goes away first, and paused_ records whether that is still owed. OpenURL ends in
 * ClosePopup, so both ways out share one path. The object is removed by a routine that first lets
 * the closing clip play.
 */
#include "game/online/CrossPromoPrefab.h"

#include <algorithm>

#include "game/online/EventSystem.h"
#include "game/online/FileLoader.h"
#include "game/online/GernalFuntions.h"
#include "game/online/redirection_list.h"
#include "platform/anim/animator.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/net/links.h"
#include "platform/ui/ratio_fitter.h"

namespace {

// The animator has no clips of its own: the popup's states are known to last one clip each.
double state_length(const anim::Animator* animator) {
  // Without an animator or a state the length is 0, which leaves only the final 0.1 seconds of
  // close_after before removal.
  return animator && !animator->state.empty() ? CrossPromoPrefab::kClipSeconds : 0.0;
}

}  // namespace

void CrossPromoPrefab::on_created() {
  // An event system already in the world is kept. The template is tested too, because calling an
  // empty std::function throws.
  if (!world().find_component<EventSystem>() && eventSystem) {
    world().build([&] { eventSystem.make(world(), &object()); });
  }
  // The old scale must be read before the 0 is set; in the other order 0 would be saved and
  // closing would leave the game frozen.
  oldTimeScale = static_cast<float>(world().time_scale());
  world().set_time_scale(0);
  paused_ = true;
}

void CrossPromoPrefab::on_start() {
  if (!GernalFuntions::ReadyForRedirection) return;
  if (!Pass) {
    ui::Canvas* own = object().get_component_in_children<ui::Canvas>();
    if (own) {
      int top = own->sortingOrder;
      // Finds the highest order of all canvases so that the popup lies above them: orders 0, 5 and
      // 3 put it at 6.
      for (ui::Canvas* c : world().find_components<ui::Canvas>()) top = std::max(top, c->sortingOrder);
      own->sortingOrder = top + 1;
      engine::Vec2 screen = world().input().screen_size();
      // A screen of 2400 by 1080 gets the landscape resolution; a square one counts as portrait.
      own->referenceResolution = screen.x > screen.y ? engine::Vec2(1920, 1080) : engine::Vec2(1080, 1920);
    }
  }
  auto sprite =
      FileLoader::LoadSprite(world(), online::last_segment(GernalFuntions::ReadyForRedirection->imageUrls));
  if (promoImage) promoImage->sprite = sprite ? sprite->file : std::string();
  // The height test prevents a division by zero, and the casts keep the fraction: 1080 by 1920
  // gives 0.5625.
  if (!Pass && sprite && promoImage && sprite->height > 0)
    if (auto* fitter = promoImage->object().get_component<ui::RatioFitter>())
      fitter->aspectRatio = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
}

void CrossPromoPrefab::OpenURL() {
  if (!GernalFuntions::ReadyForRedirection) return;
  net::open_url(world(), GernalFuntions::ReadyForRedirection->storeLink);
  clicked = true;
  ClosePopup();
}

void CrossPromoPrefab::ClosePopup() {
  auto* animator = object().get_component<anim::Animator>();
  double length = state_length(animator);
  if (animator) animator->SetTrigger("Close");
  // Real time: the time scale the popup gives back may itself be 0.
  start_routine(close_after(length));
  world().set_time_scale(oldTimeScale);
  // Time already runs again while the closing clip plays. Clearing the flag keeps on_destroyed
  // from later overwriting a scale the game has set since.
  paused_ = false;
}

engine::Routine CrossPromoPrefab::close_after(double seconds) {
  co_await engine::unscaled_seconds(seconds);
  CloseEvent();
  co_await engine::unscaled_seconds(0.1);
  world().destroy(object());
}

void CrossPromoPrefab::CloseEvent() {}

// Taken away without being closed (its scene unloaded): the game must not stay frozen.
void CrossPromoPrefab::on_destroyed() {
  if (paused_) world().set_time_scale(oldTimeScale);
  paused_ = false;
}

ENGINE_REFLECT(PopupPartTemplate) {
  // A builder function has no readable value, so reflection shows only whether one is set.
  t.field("name", &PopupPartTemplate::name).property("set", [](PopupPartTemplate& p) {
    return static_cast<bool>(p.make);
  });
}

ENGINE_REFLECT(CrossPromoPrefab) {
  using C = CrossPromoPrefab;
  t.field("eventSystem", &C::eventSystem)
      .field("promoImage", &C::promoImage)
      .field("oldTimeScale", &C::oldTimeScale)
      .field("clicked", &C::clicked)
      .field("Pass", &C::Pass)
      .op("OpenURL", &C::OpenURL)
      .op("ClosePopup", &C::ClosePopup)
      .op("CloseEvent", &C::CloseEvent);
}
