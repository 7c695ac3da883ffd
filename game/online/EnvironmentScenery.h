#pragma once
// Placed in the Winter and Desert race scenes: when the scene starts, the downloaded scenery
// of that environment is placed in it (nothing while no download component is published or
// its bundle is missing).
#include "platform/engine/component.h"

class EnvironmentScenery : public engine::Component {
  ENGINE_COMPONENT(EnvironmentScenery)
  bool desert = false;
  void on_start() override;
};
