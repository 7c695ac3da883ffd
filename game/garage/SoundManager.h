#pragma once
// The menu sound player: short sound names mapped to clips, played over each other on one
// source, and the background music. It survives scene changes; the first one to start is the
// one every menu reaches through `instance`.
#include <map>
#include <string>

#include "platform/audio/sound.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class SoundManager : public engine::Component {
  ENGINE_COMPONENT(SoundManager)
  static inline engine::Ref<SoundManager> instance;
  std::string PlayBtn;
  std::string CarSelect;
  std::string CarPaint;
  std::string EngineUpgrade;
  std::string LevelUnlock;
  std::string LevelStart;
  std::string CoinsCount;
  std::string Claim;
  std::string StoreSound;
  std::string Setting;
  std::string Back;
  std::string ButtonClick;
  std::string BuyCar;
  engine::Ref<audio::SoundSource> _audioSource;
  engine::Ref<audio::SoundSource> Fullbackground;

  void PlaySound(const std::string& SoundName);
  void on_start() override;

 private:
  engine::Routine soundwait();
  std::map<std::string, std::string, std::less<>> soundDictionary;
};
