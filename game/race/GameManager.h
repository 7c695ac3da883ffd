#pragma once
// Puts the player's chosen car into the race, shows the current classic level, keeps the
// overhead map camera above the car and owns the race interface's sounds.
#include <vector>

#include "platform/audio/sound.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle.h"

class GameManager : public engine::Component {
  ENGINE_COMPONENT(GameManager)
  using ObjectRef = engine::Ref<engine::SceneObject>;

  std::vector<ObjectRef> Cars;
  std::vector<ObjectRef> playerscanvas;
  static inline engine::Ref<GameManager> instance;
  engine::Ref<audio::SoundSource> button_click_sound, succ, fail;
  ObjectRef player;
  engine::Ref<ui::Label> player_txt;
  std::vector<engine::Ref<ui::Label>> player_position_text;
  std::vector<ObjectRef> levels;
  ObjectRef env;
  engine::Ref<vehicle::TouchControl> acclelerate;
  ObjectRef map_cam;
  engine::Vec3 offset{0, 60, 0};
  engine::Ref<vehicle::ChaseCamera> rcccam;

  static GameManager* _instance() { return instance.get(); }

  void setplayerposition(engine::SceneObject* pos);
  void Sound();
  void Soundsoff();
  void Unlocknextlevel();
  engine::SceneObject* Getplayer();
  void off_palyer_canvas();
  void acclerate(bool value);

  void on_created() override;
  void on_start() override;
  // Late, so the camera sees where the car ended up after everything that moves it this frame.
  void on_late_frame() override;

 private:
  void place_map_camera();
};
