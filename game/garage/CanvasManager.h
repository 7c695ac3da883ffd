#pragma once
// The garage's controller: every panel of the main menu and the garage, the showroom cars,
// and the operations behind every menu button. Its sources are split by concern:
//   CanvasManager.cpp             creation, start-up, the per-frame work, registration
//   CanvasManager_navigation.cpp  panel transitions, the back chain, the small generic operations
//   CanvasManager_showroom.cpp    browsing and buying cars, coins, the purchase animation
//   CanvasManager_upgrades.cpp    engine and suspension/camber upgrades, the modification view
//   CanvasManager_paint.cpp       paint and rims
//   CanvasManager_levels.cpp      environments, level lists and their locks
//   CanvasManager_settings.cpp    quality, steering and volume
#include <string>
#include <vector>

#include "game/online/CrossPromoPrefab.h"
#include "game/race/TargetView.h"
#include "platform/anim/animator.h"
#include "platform/audio/sound.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/scene_loader.h"
#include "platform/ui/widgets.h"

class CanvasManager : public engine::Component {
  ENGINE_COMPONENT(CanvasManager)
  using Object = engine::Ref<engine::SceneObject>;
  using Objects = std::vector<engine::Ref<engine::SceneObject>>;
  using Text = engine::Ref<ui::Label>;
  using Buttons = std::vector<engine::Ref<ui::Button>>;

  static inline engine::Ref<CanvasManager> instance;

  engine::Ref<ui::SceneLoader> Loading;
  engine::Ref<audio::SoundSource> audioSource;
  Object Mainpanel;
  Object CarSelectionpanel;
  Object ChapterPanel;
  Object Levelpanel;
  Objects LevelSelectionpanel;
  Object Enginepanel;
  Object Suspensionpanel;
  Object Chamberpanel;
  Object Rimpanel;
  Object Paintpanel;
  Object Neonpanel;
  Object SettingPanel;
  Object DailyRewardPanel;
  Objects Cars;
  int CarIndex = 0;
  Object BuyPanel;
  Object SelectBtn;
  Text CarPriceText;
  std::vector<int> CarPrices;
  engine::Ref<anim::Animator> CameraAnimator;
  engine::Ref<TargetView> CameraView;
  Object FrontChamberUI;
  Object BackChamberUI;
  Text ChamPriceText;
  Object SusUI;
  Text SusPriceText;
  Text EnginePowerText;
  float NewEnginePower = 0;
  float EnginePower = 0;
  std::vector<float> EngineDefaultPowers;
  Text EnginePriceText;
  std::vector<engine::Color> PaintColors;
  int PaintPrice = 0;
  int PaintIndex = 0;
  Text PaintPriceText;
  int RimIndex = 0;
  std::vector<int> RimPrice;
  Text RimPriceText;
  engine::Ref<ui::Slider> VolumeSlider;
  float VolumeValue = 0.5f;
  engine::Ref<ui::Slider> MusicSlider;
  engine::Ref<ui::Slider> EffectsSlider;
  Object Lowgreen;
  Object veryhighgreen;
  Object Highgreen;
  Object Mediumgreen;
  Object BtnControl;
  Object TiltControl;
  int ControlIndex = 1;
  Text CoinsText;
  std::string BackImg;
  std::string ExitImg;
  engine::Ref<ui::Image> ExitBtn;
  Objects ChapterLocks;
  Buttons ChapterButtons;
  Objects ChapterCompleted;
  Objects londonLevelLocks;
  Objects Shangailevellock;
  Objects capetownlevellock;
  Buttons londonLevelButtons;
  Buttons shangailevelbtn;
  Buttons capetownlevelbutton;
  Objects LevelCompleted;
  std::string PlayerName;
  Object NamePanel;
  engine::Ref<ui::InputField> PlayerNameInputField;
  Object CoinsPanel;
  Object ModificationPanel, BuyModificationPanel, SusBtn, ChamBtn, RimBtn, PaintBtn, NeonBtn, EngineBtn,
      Title;
  Object NxtBtn, NxtBtn1, PrevBtn, PrevBtn1;
  Object LeftBtn;
  engine::Vec3 CameraPos{0};
  engine::Vec3 CameraPos1{0};
  engine::Vec3 CameraRotate{0};
  engine::Vec3 CameraOriginalPos{0};
  PopupPartTemplate croosspromo;  // the cross-promotion popup, made anew by each Redirect
  Object ExitPanel;
  Object Mineloading;
  Object NoenoughCoins;
  // Fired with the car index once `BuyCar` has taken the coins, as the purchase animation starts.
  engine::EventOf<int> onCarBought;

  void on_created() override;
  void on_start() override;
  void on_frame() override;

  // Navigation.
  void Play();
  void CarSelect();
  void Engine();
  void Chamber();
  void Suspension();
  void Rims();
  void Paint();
  void Neon();
  void Back();
  void Back1();
  void Exitno();
  void Exityes();
  void OpenPanel(engine::SceneObject* panel);
  void ClosePanel(engine::SceneObject* panel);
  void OpenURL(const std::string& url);
  void Redirect();
  void sceneload();
  void PanelForPlayerName();

  // Showroom and coins.
  void Next();
  void Previous();
  void BuyCar();
  void GetCoins();
  void showcoin();
  void ShowRewarded();

  // Upgrades.
  void EngineUpgrade(int k);
  void BuyEngine();
  void SusImpact();
  void ChamImpact();
  void BuySusCham();
  void FrontChamberUiMove(ui::Slider* slider);
  void BackChamberUiMove(ui::Slider* slider);
  void FrontSusUIMove(ui::Slider* slider);
  void BackSusUIMove(ui::Slider* slider);
  void ModificationShow();
  void ModificationHide();

  // Paint and rims.
  void SetPaint(int i);
  void BuyPaint();
  void BuyRim();

  // Environments and levels.
  void SelectChapter(int i);
  void OnCompleteZoom();
  void SelectLondonLevel(int i);
  void SelectShangaiLevel(int i);
  void SelectCapetownLevel(int i);
  void SetEnvironmentLondon();
  void SetEnvironmentShangai();
  void SetEnvironmentCapetown();
  void LevelSelect();

  // Settings.
  void Quality_V_high();
  void Quality_high();
  void Quality_medium();
  void Quality_Low();
  void BtnControling();
  void TiltControling();
  void Volume(ui::Slider* slider);
  void SaveSettings();
  void StoreSound();
  void SettingSound();

 private:
  engine::Routine wait();
  engine::Routine waitin();
  engine::Routine BuyAnimWait();
  engine::Routine waitload();
  void unlock_london_levels();
  void unlock_shangailevels();
  void unlockcapetownlevels();

  // Shared steps of the concerns above.
  int car_on_show() const;  // CarIndex brought into the range of Cars (-1 without cars)
  void restore_chapter_panel();
  void show_stored_power();
  void load_environment(int build_index);
  void show_quality(engine::SceneObject* marker, int engine_index, bool index_first, int stored);
  bool preview_power(float power, const Text& price_text, float coins_per_unit);
  bool preview_on_show() const;
  float factory_power(int k) const;
  void start_trials_over();
  void show_stored_look(int k);

  // The car index the live power preview was made on; -1 while there is none, so a purchase
  // never sells a preview made on another car (or none at all).
  int preview_car_ = -1;
  // Each showroom car's look as the scene made it, taken at start-up: what a car that was never
  // painted or fitted with bought rims goes back to.
  struct FactoryLook {
    engine::Color paint{1, 1, 1, 1};
    bool has_paint = false;
    int wheel = 0;
  };
  std::vector<FactoryLook> factory_looks_;
  int editor_paint_index_ = 0;
  // Whether `PaintIndex` is a colour BuyPaint may record for the car on show: the editor's value
  // at start-up and every colour tried; not after browsing to a car that was never painted,
  // which has no colour of the list to record.
  bool paint_to_record_ = true;
};

namespace garage {

// Plays a named menu sound through the published sound player; nothing while none is published.
void play(const char* sound);
// The balance after paying a price: the price is cut towards zero to whole coins, and a price
// or a result beyond the int range is held at its end instead of wrapping. Not a number: no
// payment.
int coins_after(int coins, double price);
// The engine power stored for car n ("Car" + n + "EnginePower", `factory` when none), held at
// the vehicle package's top-speed limit: a car never does more, so the garage never shows more.
float stored_power(int n, float factory);
// Whether a scene object reference is set and the object itself is active.
bool active(const engine::Ref<engine::SceneObject>& o);
void show(const engine::Ref<engine::SceneObject>& o, bool shown);

}  // namespace garage
