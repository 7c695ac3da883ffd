#pragma once
// The Winter environment's scenery: downloaded on first start into the persistent data folder,
// its progress shown on the download screen, success recorded in the store, and later loaded
// from the stored bundle and placed in the race scene. Its start also registers the
// installation once. The object survives scene changes.
#include <memory>
#include <string>

#include "platform/bundles/bundle.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/net/http.h"
#include "platform/ui/widgets.h"

class LoadAssetBundle : public engine::Component {
  ENGINE_COMPONENT(LoadAssetBundle)
  static inline engine::Ref<LoadAssetBundle> instance;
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
  // The install registration: one form post to the registration service. The request is
  // returned for the caller to wait on; its text is the service's reply.
  static net::RequestPtr UserRegister(engine::World& world, const std::string& PackageName,
                                      const std::string& RegistrationID, const std::string& CountryCode);

  // Where the bundle is kept: the persistent data folder followed by "/WinterEnvironment".
  std::string stored_file() const;
  // How many download attempts in a row have failed (the screen says it is retrying).
  int failed_attempts() const { return failures_; }

 private:
  engine::Routine register_installation();
  void post_registration(const std::string& PackageName, const std::string& RegistrationID,
                         const std::string& CountryCode);
  int failures_ = 0;
};
