#pragma once
// Placed in the Winter and Desert race scenes: when the scene starts, the downloaded scenery
// of that environment is placed in it, on the render layer the scene keeps for scenery (the
// minimap leaves it out). The scene names the download component to place it from; while its
// bundle is missing or unreadable, that component logs why and the race runs without it.
#include "game/online/LoadAssetBundle.h"
#include "game/online/LoadAssetBundleDesert.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class EnvironmentScenery : public engine::Component {
  ENGINE_COMPONENT(EnvironmentScenery)
  // One of the two is set.
  engine::Ref<LoadAssetBundle> winter_download;
  engine::Ref<LoadAssetBundleDesert> desert_download;
  int layer = 0;
  void on_start() override;
};
