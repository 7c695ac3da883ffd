#pragma once
// The result, pause and loading panels of a race: pays the completion reward, shows the
// complete or fail panel, pauses and resumes, grants the double reward, lets a failed level
// be skipped, unlocks the next garage level on continue and loads the next scene.
#include <string>

#include "platform/audio/sound.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class UIManager : public engine::Component {
  ENGINE_COMPONENT(UIManager)
  using ObjectRef = engine::Ref<engine::SceneObject>;

  static inline engine::Ref<UIManager> instance;
  ObjectRef loading;
  ObjectRef comp_pannel;
  ObjectRef fail_pannel;
  ObjectRef pause;
  engine::Ref<audio::SoundSource> loos;
  std::string scene_name;
  std::string currentname;

  static UIManager* Instance() { return instance.get(); }

  void Success();
  void fail();
  void continuelondon();
  void continueshangai();
  void continueCapetown();
  void onpuseclick();
  void resume();
  void loading_(const std::string& name);
  void reward2x();
  void skip();

  void on_start() override;

 private:
  void finalsucces();
  void finalfail();
  void load();
  void loadinvoker();
  void continue_with(const char* unlock_key);
};
