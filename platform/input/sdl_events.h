#pragma once
// SDL's events into the world: keys by their lower-case names, the mouse and the first finger
// as the pointer (in screen pixels), gamepads into driving, the mouse or a gamepad's motion
// sensor into the vehicle package's tilt, the window's size into the screen size, the
// characters typed into the input's typed stream (for a text field), and closing the window
// into a quit. Gamepad buttons also stand for the interface's keys (see gamepad_button).
#include <map>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/world.h"
#include "platform/input/desktop_tilt.h"
#include "platform/input/driving.h"

union SDL_Event;
struct _SDL_GameController;

namespace input {

class SdlEvents {
 public:
  SdlEvents(engine::World& world, Driving& driving);
  ~SdlEvents();
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  // Drawable pixels per window coordinate (above 1 on high-density screens).
  void set_pixel_scale(engine::Vec2 scale) { pixel_scale_ = scale; }
  // Takes one event. Keys are queued at flush(): a key that goes down and up between two
  // frames must still be seen pressed in one of them.
  void handle(const SDL_Event& e);
  void flush();
  // SDL's text input on while a field is typed into, or while someone else (the inspector)
  // wants it; off otherwise.
  void sync_text_input(bool wanted_elsewhere);

 private:
  void key(const std::string& name, bool down);
  void pointer(engine::PointerEvent::Kind kind, engine::Vec2 window_position);
  void gamepad_axis(int axis, int value);
  void gamepad_button(int button, bool down);
  void open_gamepad(int index);
  void close_gamepad(int instance_id);

  engine::World& world_;
  Driving& driving_;
  engine::Vec2 pixel_scale_{1};
  // Per key this batch: the last event (1 down, 2 up), plus 4 when there was more than one.
  std::map<std::string, int> keys_;
  std::vector<_SDL_GameController*> pads_;
  std::vector<_SDL_GameController*> sensor_pads_;  // those whose accelerometer reports
  DesktopTilt tilt_;
  long long finger_ = -1;  // the finger that is the pointer, while it is down
  bool pending_move_ = false;
  engine::Vec2 move_to_{0};
  int left_x_ = 0, trigger_left_ = 0, trigger_right_ = 0;
  bool pad_gas_ = false, pad_brake_ = false, pad_left_ = false, pad_right_ = false;
};

}  // namespace input
