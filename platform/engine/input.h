#pragma once
// Keyboard and pointer state as the frame sees it. Events queued between frames (by the
// window, the console or a test) are applied together at the start of the next frame.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

// What the keyboard typed, in the order it came: the characters of a key press (UTF-8, as the
// window's text input gives them) and every key that went down, a key held down repeating.
// A text field being typed into reads these rather than the keys' state.
struct Typed {
  enum class Kind { text, key };
  Kind kind;
  std::string value;  // the characters, or the key's name
};

struct PointerEvent {
  enum class Kind { down, move, up };
  Kind kind;
  Vec2 position;  // screen pixels, from the top left, y down
};

class Input {
 public:
  // Queueing, between frames. A tap goes down in the next frame and up in the one after.
  void queue_key_down(std::string key) { queued_down_.push_back(std::move(key)); }
  void queue_key_up(std::string key) { queued_up_.push_back(std::move(key)); }
  void queue_key_tap(std::string key);
  void queue_pointer(PointerEvent e) { queued_pointer_.push_back(e); }
  void queue_text(std::string utf8) { queued_typed_.push_back({Typed::Kind::text, std::move(utf8)}); }
  void queue_typed_key(std::string key) { queued_typed_.push_back({Typed::Kind::key, std::move(key)}); }

  // Reading, during a frame. Key names are lower case: "1", "space", "escape", "left".
  bool key_held(std::string_view key) const { return held_.count(std::string(key)) > 0; }
  bool key_pressed(std::string_view key) const { return pressed_.count(std::string(key)) > 0; }
  bool key_released(std::string_view key) const { return released_.count(std::string(key)) > 0; }
  bool pointer_held() const { return pointer_held_; }
  Vec2 pointer_position() const { return pointer_position_; }
  // The pointer events of this frame, in order, for the interface to hit-test.
  const std::vector<PointerEvent>& pointer_events() const { return pointer_events_; }
  const std::vector<Typed>& typed() const { return typed_; }
  // The keys pressed this frame that `which` names belong to whoever called this (a text field
  // being typed into): from now on in this frame they read as neither pressed nor held.
  template <class Pred>
  void take_pressed_keys(Pred which) {
    std::erase_if(pressed_, [&](const std::string& k) {
      if (!which(std::string_view(k))) return false;
      held_.erase(k);
      return true;
    });
  }

  Vec2 screen_size() const { return screen_; }
  void set_screen_size(Vec2 s) { screen_ = s; }

  // Called by the world at the start of each frame.
  void begin_frame();

 private:
  std::vector<std::string> queued_down_, queued_up_, taps_pending_up_;
  std::vector<PointerEvent> queued_pointer_;
  std::vector<Typed> queued_typed_, typed_;
  std::set<std::string, std::less<>> held_, pressed_, released_;
  std::vector<PointerEvent> pointer_events_;
  bool pointer_held_ = false;
  Vec2 pointer_position_{0};
  Vec2 screen_{1920, 1080};
};

}  // namespace engine
