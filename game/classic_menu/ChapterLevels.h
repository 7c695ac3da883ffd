#pragma once
// A classic chapter's level panel: one button per level, the locked (white) and unlocked
// (pink) look of each, a highlight frame on the selected level, and the start of the
// chapter's race scene behind a loading overlay. The two chapters differ only in their keys:
// the selected level ("c1", "c2") and the highest unlocked level ("l1", "l2").
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class ChapterLevels : public engine::Component {
  ENGINE_COMPONENT(ChapterLevels)
  using ObjectRef = engine::Ref<engine::SceneObject>;

  std::vector<engine::Ref<ui::Button>> levels;
  std::vector<ObjectRef> white;
  std::vector<ObjectRef> pink;
  std::string scene;
  ObjectRef loading_pannel;
  std::vector<ObjectRef> border;

  void selectlevel(int num);
  void unlocklevels();
  void Setborder(int value);
  void loadscene();
  void watch_video_to_unlock_levels() {}

  void on_start() override;

 protected:
  ChapterLevels(const char* selected_key, const char* unlocked_key)
      : selected_key_(selected_key), unlocked_key_(unlocked_key) {}
  // The chapter's own process-wide level value, reset when the panel starts.
  virtual void reset_chapter_level() = 0;
  void load();

 private:
  const char* selected_key_;
  const char* unlocked_key_;
};
