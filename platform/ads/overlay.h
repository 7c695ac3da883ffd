#pragma once
// The interface controls of a shown full-screen advert: a canvas above every other one, a
// screen-filling image that keeps the pointer from the game beneath, the advert's title, a
// countdown and a close button. The window draws it like any other interface; headless, the
// console presses its button or uses `ad watch` and `ad close`. It is a pop-up, and Esc closes
// it as its button would.
//
//   Advert                      canvas, kept across scene changes while the advert shows
//     Screen                    image
//       Title, Countdown        labels
//       Close                   button
#include <functional>
#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

namespace ads {

class Overlay {
 public:
  Overlay(engine::World& world, const std::string& title, std::function<void()> on_close);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  void update(double seconds_left, bool rewarded, bool earned);

  static constexpr int kSortingOrder = 32000;

 private:
  engine::World& world_;
  engine::Ref<engine::SceneObject> root_;
  engine::Ref<ui::Label> countdown_;
  engine::Ref<ui::Label> close_caption_;
};

}  // namespace ads
