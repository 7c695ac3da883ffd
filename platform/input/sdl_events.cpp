#include "platform/input/sdl_events.h"

#include <SDL.h>

#include "platform/input/key_names.h"

#include "platform/ui/interface.h"
#include "platform/ui/navigation.h"

namespace input {

namespace {

constexpr int kDown = 1, kUp = 2;
// Past these a stick or trigger counts as pushed; below them it is resting noise.
constexpr int kStickDeadZone = 12000;
constexpr int kTriggerDeadZone = 8000;

}  // namespace

SdlEvents::SdlEvents(engine::World& world, Driving& driving) : world_(world), driving_(driving) {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Fingers are read as fingers; the mouse SDL makes from them would be a second pointer.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // SDL starts with text input on; it is on only while a field is typed into (see
  // sync_text_input), so that no input method pops up over a race.
  SDL_StopTextInput();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open_gamepad(i);
}

SdlEvents::~SdlEvents() {
  for (auto* p : pads_) SDL_GameControllerClose(p);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEvents::open_gamepad(int index) {
  if (!SDL_IsGameController(index)) return;
  auto* p = SDL_GameControllerOpen(index);
  if (!p) return;
  pads_.push_back(p);
  if (SDL_GameControllerHasSensor(p, SDL_SENSOR_ACCEL) &&
      SDL_GameControllerSetSensorEnabled(p, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
    sensor_pads_.push_back(p);
  tilt_.set_sensor(!sensor_pads_.empty());
}

void SdlEvents::close_gamepad(int instance_id) {
  auto gone = [instance_id](SDL_GameController* p) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == instance_id;
  };
  std::erase_if(sensor_pads_, gone);
  // Opened once per SDL notice, so it may be held more than once.
  for (auto it = pads_.begin(); it != pads_.end();) {
    if (gone(*it)) {
      SDL_GameControllerClose(*it);
      it = pads_.erase(it);
    } else {
      ++it;
    }
  }
  tilt_.set_sensor(!sensor_pads_.empty());
}

void SdlEvents::key(const std::string& name, bool down) {
  if (name.empty()) return;
  int& seq = keys_[name];
  seq = (seq ? 4 : 0) + (down ? kDown : kUp);
}

void SdlEvents::pointer(engine::PointerEvent::Kind kind, engine::Vec2 window_position) {
  engine::Vec2 p = window_position * pixel_scale_;
  if (kind == engine::PointerEvent::Kind::move) {
    // Only where the pointer ended up between frames matters for a drag.
    pending_move_ = true;
    move_to_ = p;
    return;
  }
  if (pending_move_) world_.input().queue_pointer({engine::PointerEvent::Kind::move, move_to_});
  pending_move_ = false;
  world_.input().queue_pointer({kind, p});
}

void SdlEvents::gamepad_axis(int axis, int value) {
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) left_x_ = value;
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger_left_ = value;
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger_right_ = value;
}

// Buttons drive as the keys do, and stand for the interface's keys: A presses the focused
// button, the pad moves the focus, Start and Back are Esc, X and the right shoulder Space
// (the nitro in a race).
void SdlEvents::gamepad_button(int button, bool down) {
  ui::Navigation& nav = ui::attach_interface(world_).navigation();
  auto key = [&](const char* name) {
    if (down) nav.queue_key(name);
  };
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      pad_gas_ = down;
      key("return");
      break;
    case SDL_CONTROLLER_BUTTON_B:
      pad_brake_ = down;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      pad_left_ = down;
      key("left");
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      pad_right_ = down;
      key("right");
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      key("up");
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      key("down");
      break;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      key("space");
      break;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK:
      key("escape");
      break;
    default:
      break;
  }
}

void SdlEvents::handle(const SDL_Event& e) {
  using K = engine::PointerEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
      world_.request_quit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A text field reads every press in order, repeats of a held Backspace or arrow too.
      if (e.type == SDL_KEYDOWN) {
        std::string name = key_name(e.key.keysym.sym);
        if (!name.empty()) world_.input().queue_typed_key(std::move(name));
      }
      if (!e.key.repeat) key(key_name(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      world_.input().queue_text(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) tilt_.mouse_clicked();
      if (e.button.button == SDL_BUTTON_LEFT)
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? K::down : K::up,
                engine::Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      tilt_.mouse_moved(static_cast<float>(e.motion.x) * pixel_scale_.x, world_.input().screen_size().x);
      pointer(K::move, engine::Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = id;
      if (id != finger_) break;
      // Finger positions are shares of the window; the screen size is in pixels already.
      engine::Vec2 screen = world_.input().screen_size();
      engine::Vec2 p(e.tfinger.x * screen.x, e.tfinger.y * screen.y);
      K kind = e.type == SDL_FINGERDOWN ? K::down : e.type == SDL_FINGERUP ? K::up : K::move;
      if (kind == K::up) finger_ = -1;
      pointer(kind, p / pixel_scale_);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      open_gamepad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      close_gamepad(e.cdevice.which);
      break;
    case SDL_CONTROLLERSENSORUPDATE:
      if (e.csensor.sensor == SDL_SENSOR_ACCEL)
        tilt_.sensor_reading(engine::Vec3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]));
      break;
    case SDL_CONTROLLERAXISMOTION:
      gamepad_axis(e.caxis.axis, e.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      gamepad_button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

void SdlEvents::flush() {
  engine::Input& in = world_.input();
  if (pending_move_) in.queue_pointer({engine::PointerEvent::Kind::move, move_to_});
  pending_move_ = false;
  for (auto& [name, seq] : keys_) {
    const bool last_down = seq % 4 == kDown;
    bool saw_other = seq >= 4;
    if (last_down) {
      if (saw_other) in.queue_key_up(name);
      in.queue_key_down(name);
    } else if (saw_other) {
      in.queue_key_tap(name);
    } else {
      in.queue_key_up(name);
    }
  }
  keys_.clear();

  driving_.set_gamepad(Role::gas, pad_gas_ || trigger_right_ > kTriggerDeadZone);
  driving_.set_gamepad(Role::brake, pad_brake_ || trigger_left_ > kTriggerDeadZone);
  driving_.set_gamepad(Role::left, pad_left_ || left_x_ < -kStickDeadZone);
  driving_.set_gamepad(Role::right, pad_right_ || left_x_ > kStickDeadZone);
  vehicle::set_tilt(tilt_.value());
}

void SdlEvents::sync_text_input(bool wanted_elsewhere) {
  ui::InputField* field = ui::attach_interface(world_).navigation().editing();
  const bool on = field || wanted_elsewhere;
  if (on != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  if (!field) return;
  // An input method shows what is being composed by the field, in window coordinates.
  const ui::Canvas* canvas = ui::canvas_of(field->object());
  if (!canvas) return;
  const engine::Vec2 screen = world_.input().screen_size();
  const engine::Vec2 centre = canvas->canvas_to_screen(field->canvas_center(), screen) / pixel_scale_;
  const engine::Vec2 half =
      glm::abs(field->canvas_size()) * (0.5f * canvas->scale_for(screen)) / pixel_scale_;
  SDL_Rect r{static_cast<int>(centre.x - half.x), static_cast<int>(centre.y - half.y),
             static_cast<int>(2 * half.x), static_cast<int>(2 * half.y)};
  SDL_SetTextInputRect(&r);
}

}  // namespace input
