#include "game/online/EnvironmentScenery.h"

#include "game/online/LoadAssetBundle.h"
#include "game/online/LoadAssetBundleDesert.h"
#include "platform/engine/reflect.h"

void EnvironmentScenery::on_start() {
  if (desert) {
    if (auto* d = LoadAssetBundleDesert::instance.get()) d->ShowEnv();
  } else if (auto* w = LoadAssetBundle::instance.get()) {
    w->ShowEnv();
  }
}

ENGINE_REFLECT(EnvironmentScenery) {
  t.field("desert", &EnvironmentScenery::desert);
}
