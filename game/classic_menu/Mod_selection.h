#pragma once
// The classic chapter choice: 0 is chapter 1, any other value chapter 2. The choice is
// process-wide, so the race scenes know which chapter's keys to advance and the menu reopens
// the chapter last played.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class Main_menu;

class Mod_selection : public engine::Component {
  ENGINE_COMPONENT(Mod_selection)
  using ObjectRef = engine::Ref<engine::SceneObject>;

  static inline int mod = 0;
  engine::Ref<Main_menu> obj;
  ObjectRef levelselectionforchapter1;
  ObjectRef levelselectionforchapter2;
  static inline engine::Ref<Mod_selection> instance;

  static Mod_selection* Instance() { return instance.get(); }

  void setmod(int num);

  void on_start() override;
};
