#pragma once
// Interface controls as data: what they show and what the player can do with them. The window
// draws them; headless, the same rectangles are hit-tested by the pointer.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace ui {

using engine::Color;
using engine::Vec2;

// The place of a control in canvas space: the centre's offset from the parent control's centre
// (or from the anchor point on the canvas) and the size, in reference-resolution pixels, y up.
class Widget : public engine::Component {
  ENGINE_COMPONENT(Widget)
  Vec2 anchored_position{0};
  Vec2 size{160, 60};
  Color color{1, 1, 1, 1};
  // Whether the pointer can hit this control (labels over buttons usually cannot).
  bool raycast_target = true;
  // Where on the screen a control with no control above it is placed from, as a fraction of
  // the canvas's visible area: (0, 0) its bottom left, (1, 1) its top right, the middle by
  // default. The visible area is the whole screen in canvas units, wider than the reference
  // resolution on a wider screen and taller on a squarer one, so a control anchored to a
  // corner keeps its distance from that corner at every screen shape. Inside another control
  // the anchor plays no part.
  Vec2 anchor{0.5f, 0.5f};

  // Centre in canvas space and the rectangle's half extents, following parent widgets, the
  // anchor, and the scale of every object between the control and its canvas (a popping
  // button, a panel that grows in). Without a screen size, the world's screen.
  Vec2 canvas_center() const;
  Vec2 canvas_center(Vec2 screen_size) const;
  // The product of those scales, the control's own one included or not.
  Vec2 canvas_scale(bool own = true) const;
  // The size in canvas space: scaled, and fitted to a ratio fitter's ratio when there is one.
  Vec2 canvas_size() const;
  bool contains(Vec2 canvas_point) const;
};

class Label : public Widget {
  ENGINE_COMPONENT(Label)
  using Base = Widget;
  std::string text;
  float font_size = 36;
  Label() { raycast_target = false; }
};

class Image : public Widget {
  ENGINE_COMPONENT(Image)
  using Base = Widget;
  std::string sprite;
  float fillAmount = 1;
};

class Button : public Widget {
  ENGINE_COMPONENT(Button)
  using Base = Widget;
  bool interactable = true;
  engine::Event onClick;
  int clicks = 0;        // how many clicks reached the button, for tests and the console
  bool focused = false;  // the keyboard's focus is on it (the navigation sets it; drawn as a ring)

  // A player's click: nothing when the button's object is inactive, the button disabled or
  // not interactable (also through a canvas group above it).
  bool click();
  bool can_click() const;
  void SetInteractable(bool on) { interactable = on; }
};

// A value between min and max; the player drags it, scripts slide it.
class Slider : public Widget {
  ENGINE_COMPONENT(Slider)
  using Base = Widget;
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
  engine::EventOf<float> onValueChanged;

  // Sets the value as a player would: clamped, and the change event fires when it changed.
  void slide(float v);
  // Sets the value without firing anything, as code that restores a saved value does.
  void set_value_without_notify(float v);
  float clamp(float v) const;
};

class Scrollbar : public Widget {
  ENGINE_COMPONENT(Scrollbar)
  using Base = Widget;
  float value = 0;  // 0 to 1
  float handle_size = 0.2f;
  bool interactable = true;
  engine::EventOf<float> onValueChanged;
  void slide(float v);
};

// One line of text the player types (see text_edit.h for the rules the text keeps). The
// keyboard's focus (`focused`, the navigation's) and the typing (`editing`, with a caret) are
// apart: Esc stops the typing and leaves the focus on the field, so that the arrows can move
// on from it.
class InputField : public Widget {
  ENGINE_COMPONENT(InputField)
  using Base = Widget;
  std::string text;
  int characterLimit = 0;  // characters; 0: no limit
  bool interactable = true;
  engine::EventOf<std::string> onValueChanged;
  engine::EventOf<std::string> onEndEdit;
  bool focused = false;
  bool editing = false;
  int caretPosition = 0;  // in characters from the start
  // Pressed by Enter while the player types: the prompt's confirm button.
  engine::Ref<Button> submitButton;

  // Enters text as a player would: replaces the content, fires the change and end events.
  void type(const std::string& entered);
  // Typing, at the caret: characters typed, and the editing keys (see TextEdit::key). Each
  // fires the change event when the text changed; false for a key that is no editing key.
  void insert(std::string_view typed);
  bool edit_key(std::string_view key);
  // The typing starts with the caret after the text; when it stops the end event fires.
  void begin_edit();
  void end_edit();
  // Whether the player can type into it now: shown, enabled and unlocked.
  bool can_edit() const;

 private:
  template <class F>
  bool edit(F&& change);
};

// A dark edge around the text of the label on the same object, so that it reads over a bright
// sky, snow or sand as well as over the road: the text drawn again under itself, moved by the
// distance in each of eight directions.
class Outline : public engine::Component {
  ENGINE_COMPONENT(Outline)
  Color effectColor{0, 0, 0, 0.8f};
  Vec2 effectDistance{2, 2};  // reference-resolution pixels
};

// Fades and locks a whole subtree of controls.
class CanvasGroup : public engine::Component {
  ENGINE_COMPONENT(CanvasGroup)
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The root of an interface: scales its reference resolution to the screen, letterboxed.
class Canvas : public engine::Component {
  ENGINE_COMPONENT(Canvas)
  Vec2 referenceResolution{1920, 1080};
  int sortingOrder = 0;
  // Shares of the screen's height along its top and bottom edges that the canvas leaves to
  // something else (an advert banner): the reference resolution is fitted into the rest.
  float clearTop = 0;
  float clearBottom = 0;

  // Screen pixels (top left, y down) to canvas space (centre, y up), back, and the scale used.
  Vec2 screen_to_canvas(Vec2 screen, Vec2 screen_size) const;
  Vec2 canvas_to_screen(Vec2 point, Vec2 screen_size) const;
  float scale_for(Vec2 screen_size) const;
  // The part of the screen laid out in, in canvas units: at least the reference resolution on
  // one axis.
  Vec2 visible_size(Vec2 screen_size) const;

 private:
  // The part of the screen laid out in: its centre and height, in screen pixels.
  Vec2 area_centre(Vec2 screen_size) const;
  float area_height(Vec2 screen_size) const;
};

}  // namespace ui
