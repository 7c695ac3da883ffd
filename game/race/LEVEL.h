#pragma once
// The race scene's hub for race events. Result components report here; what each event does
// is bound when the scene is built.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

class LEVEL : public engine::Component {
  ENGINE_COMPONENT(LEVEL)
  engine::Event init, Oncomplete, onfail, onpause, pause_end;
  static inline engine::Ref<LEVEL> instance;

  static LEVEL* Instance() { return instance.get(); }

  void Levelcomplete() { Oncomplete.fire(); }
  void Levelfail() { onfail.fire(); }
  void levelpause() { onpause.fire(); }
  void levelpauseend() { pause_end.fire(); }

  void on_start() override;
};
