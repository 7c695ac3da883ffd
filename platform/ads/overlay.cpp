#include "platform/ads/overlay.h"

#include <cmath>
#include <utility>

#include "platform/engine/world.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/modal.h"

namespace ads {

namespace {

ui::Label& add_label(engine::World& w, engine::SceneObject& parent, std::string name, std::string text,
                     engine::Vec2 at, engine::Vec2 size, float font_size) {
  auto& l = w.create_object(std::move(name), &parent).add_component<ui::Label>();
  l.text = std::move(text);
  l.anchored_position = at;
  l.size = size;
  l.font_size = font_size;
  return l;
}

}  // namespace

Overlay::Overlay(engine::World& world, const std::string& title, std::function<void()> on_close)
    : world_(world) {
  world.build([&] {
    auto& root = world.create_object("Advert");
    root.add_component<ui::Canvas>().sortingOrder = kSortingOrder;
    // In front of everything: the game's keys wait until it closes (its own screen is the shade).
    root.add_component<ui::Modal>().dim = 0;
    // Larger than any screen the canvas is scaled to, so nothing of the game shows or is hit.
    auto& screen = world.create_object("Screen", &root);
    auto& img = screen.add_component<ui::Image>();
    img.size = engine::Vec2(8000, 8000);
    img.color = {0.04f, 0.05f, 0.08f, 0.97f};
    add_label(world, screen, "Title", title, engine::Vec2(0, 120), engine::Vec2(1400, 90), 56);
    countdown_ = &add_label(world, screen, "Countdown", "", engine::Vec2(0, -20), engine::Vec2(1400, 70), 40);
    auto& close_obj = world.create_object("Close", &screen);
    auto& close = close_obj.add_component<ui::Button>();
    close.anchored_position = engine::Vec2(820, 470);
    close.size = engine::Vec2(220, 80);
    close.color = {0.85f, 0.85f, 0.88f, 1};
    close_caption_ = &add_label(world, close_obj, "Text", "Close", engine::Vec2(0), close.size, 32);
    close.onClick.bind("Advert close", [on_close = std::move(on_close)] { on_close(); });
    close_obj.add_component<ui::KeyShortcut>();  // Esc closes it as the button does
    world.keep_across_scenes(root);
    root_ = &root;
  });
}

Overlay::~Overlay() {
  if (auto* root = root_.get()) world_.destroy(*root);
}

void Overlay::update(double seconds_left, bool rewarded, bool earned) {
  auto* countdown = countdown_.get();
  if (!countdown) return;
  int s = static_cast<int>(std::ceil(seconds_left));
  if (rewarded)
    countdown->text = earned ? "Reward earned" : "Reward in " + std::to_string(s) + " s";
  else
    countdown->text = s > 0 ? "Ends in " + std::to_string(s) + " s" : "Advert finished";
  // Closing a rewarded advert before its end gives up the reward: say so on the button.
  if (auto* caption = close_caption_.get()) caption->text = rewarded && !earned ? "Skip" : "Close";
}

}  // namespace ads
