#pragma once
// The Desert environment's scenery, the twin of the Winter download: downloaded on first start,
// its progress shown on the download screen where it has one, success recorded in the store,
// and later loaded from the stored bundle and placed in the race scene. The object survives
// scene changes.
#include <memory>
#include <string>

#include "platform/bundles/bundle.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/net/http.h"
#include "platform/ui/widgets.h"

class LoadAssetBundleDesert : public engine::Component {
  ENGINE_COMPONENT(LoadAssetBundleDesert)
  static inline engine::Ref<LoadAssetBundleDesert> instance;
  std::shared_ptr<const bundles::Bundle> MyLoadedAssetBundle;
  std::string EnvironmentPath;
  engine::Ref<ui::Label> text;
  engine::Ref<ui::Image> Bar;
  engine::Ref<ui::Label> BarText;
  float DownloadedValue = 0;
  float TotalValue = 29.7f;
  float PercentValue = 0;
  engine::Ref<engine::SceneObject> Canvas;
  engine::Ref<engine::SceneObject> Button;

  void on_start() override;
  void on_frame() override;

  engine::Routine LoadAsset(std::string path);
  void Loading();
  void LoadLevel();
  void ShowEnv();
  // What ShowEnv does, giving the placed scenery's root (null when nothing could be placed).
  engine::SceneObject* place_scenery();

  // Where the bundle is kept: the persistent data folder followed by "/DesertEnvironment".
  std::string stored_file() const;
  // How many download attempts in a row have failed (the screen says it is retrying).
  int failed_attempts() const { return failures_; }

 private:
  int failures_ = 0;
};
