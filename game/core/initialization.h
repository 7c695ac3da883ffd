#pragma once
// The persistent start-up component: it survives every scene change, the first one created
// in the process is published, and at its start it launches the cross-promotion loader on
// itself (unless adverts were bought off), so the load keeps running across scenes.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class initialization : public engine::Component {
  ENGINE_COMPONENT(initialization)
  static inline engine::Ref<initialization> instance;

  static initialization* _instance() { return instance.get(); }

  void on_created() override;
  void on_start() override;
};
