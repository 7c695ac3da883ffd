#pragma once
// The classic main menu: the first run (name entry, starting coins and car keys), the panels
// with one back/exit pair, the camera and light set of each panel, the coin balance and the
// player's name, the volume sliders, the control scheme, the one-time unlock effects, the
// free-coins video, the shop overlay, quitting, and the cross-promotion popup and banner.
// Its panel and volumes outlive every scene: a race started from the level panel comes back
// to it, and the race scenes read the sound level the slider set.
#include <string>
#include <vector>

#include "game/classic_menu/classic_support.h"
#include "platform/audio/sound.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/render/light_sets.h"
#include "platform/ui/widgets.h"

class level_chap1;
class level_chap2;

class Main_menu : public engine::Component {
  ENGINE_COMPONENT(Main_menu)
  using ObjectRef = engine::Ref<engine::SceneObject>;

  ObjectRef iput_panel;
  ObjectRef main_menu_car;
  ObjectRef car_for_selection;
  ObjectRef back;
  ObjectRef exit;
  ObjectRef main_menu_pannel;
  ObjectRef top_panel;
  engine::Ref<ui::InputField> user;
  engine::Ref<ui::Label> coin_txt;
  engine::Ref<ui::Label> info_text;
  engine::Ref<ui::Label> usertxt;
  std::vector<ObjectRef> pannels;
  static inline int state = 0;
  static inline float sound_value = 0;
  static inline float music_value = 0;
  // Whether a menu start has set the two volumes in this process: later starts put the sliders
  // at the volumes in force instead of the scene's own slider values.
  static inline bool volumes_set = false;
  engine::Ref<ui::Slider> musicslider, soundslider;
  engine::Ref<audio::SoundSource> sound_, music_;

 private:
  std::vector<render::LightmapData> lightdata1 = std::vector<render::LightmapData>(1);
  std::vector<render::LightmapData> lightdata2 = std::vector<render::LightmapData>(1);

 public:
  render::LightmapTexture l1_col, l2_col;
  ObjectRef cam1, cam2;
  engine::Ref<ui::Button> r_ads_button, unlock_all_button, unlock_levels_btn, unlock_car_btn;
  engine::Ref<level_chap1> ob1;
  engine::Ref<level_chap2> ob2;
  ObjectRef inapp_panel;

 private:
  bool activeinapp = false;

 public:
  engine::Ref<ui::Image> img;
  std::string old, new_;
  game::ObjectTemplate crosspromo__;
  static inline engine::Ref<Main_menu> instance;
  // The popup template of the classic menu that started last in this process. The menu goes
  // with its scene, but the ad manager's cross-promotion fallback keeps making popups from it
  // in every later scene; empty until a classic menu has started.
  static inline game::ObjectTemplate recorded_crosspromo;

  static Main_menu* Instance() { return instance.get(); }

  void coins();
  void showcoin();
  void sound();
  void music();
  void change_light();
  void Switchcam();
  std::string getusername();
  void setatate(int num);
  void carselection();
  void shop();
  void setusername();
  void controles(int num);
  void back__();
  void removeads();
  void unlockall();
  void unlocklevels();
  void unlockallcar();
  void setcoin(int value);
  void exit_();
  void Showrewardedvideo();
  void noads() {}
  void play() {}
  void share() {}
  void show_interstitial_ads() {}

  void on_start() override;

 private:
  void show_panels();
  void show_back(bool shown);
  // The vehicle package's steering mode from the stored "controles".
  void apply_controls();
  void unlock_cars();
  void unlock_chapter_levels();
};
