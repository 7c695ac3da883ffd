#pragma once
// The cross-promotion popup: a full-screen picture of the chosen game that opens its store
// page when tapped, and a close button. Game time stands still while it is up.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/type_info.h"
#include "platform/ui/widgets.h"

// A template of objects made at run time: the builder a scene hands over.
struct PopupPartTemplate {
  ENGINE_RECORD(PopupPartTemplate)
  std::string name;
  std::function<engine::SceneObject&(engine::World&, engine::SceneObject* parent)> make;
  explicit operator bool() const { return static_cast<bool>(make); }
};

class CrossPromoPrefab : public engine::Component {
  ENGINE_COMPONENT(CrossPromoPrefab)
  // The popup's clips (open, idle, close) each last this long.
  static constexpr double kClipSeconds = 0.5;

  PopupPartTemplate eventSystem;
  engine::Ref<ui::Image> promoImage;
  float oldTimeScale = 1;
  bool clicked = false;
  bool Pass = false;  // keep the popup's own drawing order, resolution and picture aspect

  void on_created() override;
  void on_start() override;
  void on_destroyed() override;

  void OpenURL();
  void ClosePopup();
  void CloseEvent();

 private:
  engine::Routine close_after(double seconds);
  bool paused_ = false;  // this popup holds the game's time scale at 0
};
