/*
 * Brings the garage up from the preference store and keeps its display current. on_start restores
 * the selected car, the bought looks and powers, the panel to open, volume, quality and steering;
 * a short routine then restores the customization and dresses the car again. From then on on_frame
 * polls the store and the public fields, so other operations change a value and leave the redraw
 * to the next frame. The garage helpers at the top hold prices, powers and missing objects within
 * bounds for the class.
 */
#include "game/garage/CanvasManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/core/saved_state.h"
#include "game/garage/SoundManager.h"
#include "game/garage/UiCustumization.h"
#include "game/garage/car_look.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/render/mesh.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"

namespace garage {

void play(const char* sound) {
  if (auto* s = SoundManager::instance.get()) s->PlaySound(sound);
}

// Not a number has to leave first: it compares false with both limits below and would reach the
// cast to int, which is undefined for it.
int coins_after(int coins, double price) {
  if (std::isnan(price)) return coins;
  // Whole coins, cut towards zero; then the difference held at the int range.
  double paid = std::trunc(price);
  // A double holds every int exactly, so this cannot wrap. With 500 coins and a price of 99.9, 99
  // is paid and 401 is left; a price of 1e12 ends at the lowest int.
  double left = static_cast<double>(coins) - paid;
  if (left >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (left <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(left);
}

// The limit applies to the factory value as well as to a stored one, so either source can be shown
// and driven unchanged.
float stored_power(int n, float factory) {
  return std::min(prefs::get_float("Car" + std::to_string(n) + "EnginePower", factory),
                  vehicle::kMaxTopSpeed);
}

bool active(const engine::Ref<engine::SceneObject>& o) {
  return o && o->active_self();
}

// Takes references that may be unset in the scene, which lets callers switch panels without
// testing each one.
void show(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->set_active(shown);
}

}  // namespace garage

namespace {

// A float as the general number format writes it: the shortest text that reads back the same.
std::string general_number(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so r.ptr marks the end of the text. The 32 characters are
  // enough for the shortest form of any float; 250.0f becomes "250".
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

// The newest garage replaces the published one, so a reloaded scene does not leave the reference
// on its predecessor.
void CanvasManager::on_created() {
  instance = this;
}

// Gives a usable index without correcting CarIndex itself: with four cars a CarIndex of 9 yields
// 3, and is logged on each call. Callers still have to test for -1 and for an empty entry in Cars.
int CanvasManager::car_on_show() const {
  if (Cars.empty()) return -1;
  if (CarIndex >= 0 && CarIndex < static_cast<int>(Cars.size())) return CarIndex;
  return game::stored_index("CarIndex", CarIndex, Cars.size());
}

void CanvasManager::on_start() {
  unlock_london_levels();
  unlock_shangailevels();
  unlockcapetownlevels();
  prefs::set_int("car1", 0);
  // Car 0 is owned from the start: on_frame looks for a 1 under this key before it offers the
  // select button.
  prefs::set_int("BuyCar0", 1);

  int k = game::stored_index("selectedcar", prefs::get_int("selectedcar", 0), Cars.size());
  // Without cars k stays -1 while CarIndex becomes 0, so the steps below test k and not CarIndex.
  CarIndex = k < 0 ? 0 : k;
  if (k >= 0 && Cars[k]) Cars[k]->set_active(true);

  editor_paint_index_ = PaintIndex;
  // One entry per car, blank where a car or its controller is missing, so an index into Cars also
  // fits this list.
  factory_looks_.assign(Cars.size(), FactoryLook{});
  for (std::size_t i = 0; i < Cars.size(); ++i) {
    if (!Cars[i]) continue;
    auto* c = vehicle::controller_of(*Cars[i]);
    if (!c) continue;
    // The look must be taken before apply_bought_look at the end of this pass; afterwards the body
    // and wheels may already carry bought parts, and the factory look would be lost.
    FactoryLook& look = factory_looks_[i];
    if (auto* body = Cars[i]->child("Body"))
      if (auto* r = garage::body_renderer(*body)) {
        // has_paint separates a colour really read from the white default, which remains when a
        // car has no body renderer.
        look.paint = r->color;
        look.has_paint = true;
      }
    look.wheel = c->wheelModel;
    // A car beyond the end of EngineDefaultPowers falls back to its own maxspeed. That has to be
    // read before the next line overwrites it with the stored power.
    float factory = i < EngineDefaultPowers.size() ? EngineDefaultPowers[i] : c->maxspeed;
    c->maxspeed = garage::stored_power(static_cast<int>(i), factory);
    // Each car shows what was bought for it.
    garage::apply_bought_look(*Cars[i], static_cast<int>(i), PaintColors);
  }
  // Runs after the loop so that the displayed power is the stored and limited one, not the value
  // the scene set.
  if (k >= 0 && Cars[k])
    if (auto* c = vehicle::controller_of(*Cars[k])) EnginePower = c->maxspeed;

  start_routine(wait());

  // A one-time request to open on the level list of chapter "Chapt" instead of the main panel.
  // Writing "false" back makes the next start open normally.
  if (prefs::get_string("CompletePer", "") == "true") {
    garage::show(Mainpanel, false);
    int c = game::stored_index("Chapt", prefs::get_int("Chapt", 0), LevelSelectionpanel.size());
    if (c >= 0) garage::show(LevelSelectionpanel[c], true);
    prefs::set_string("CompletePer", "false");
  }

  // The stored volume is half the slider position it was chosen at (Volume halves it), so the
  // sliders go back to that position and the stored volume is what plays and what a later save
  // keeps.
  float stored = prefs::get_float("VolumeValue", 1);
  // Clamping would let not-a-number through to the sliders and the sound source, so a non-finite
  // value is replaced by the default first.
  if (!std::isfinite(stored)) stored = 1;
  // Set without notifying, so restoring the positions does not set off the sliders' own change
  // handlers.
  for (auto* s : {VolumeSlider.get(), MusicSlider.get(), EffectsSlider.get()})
    if (s) s->set_value_without_notify(stored * 2);
  // Read back from the slider, which may have limited the value it was given. Without a slider the
  // limit is applied here: a stored 1 gives 2, is held at 1, and VolumeValue becomes 0.5.
  float position = VolumeSlider ? VolumeSlider->value : std::clamp(stored * 2, 0.0f, 1.0f);
  VolumeValue = position * 0.5f;
  if (audioSource) audioSource->volume = VolumeValue;

  // Nothing stored means 0, the very high setting. A value outside 0..3 matches no case and leaves
  // quality and markers as they are.
  switch (prefs::get_int("Quality", 0)) {
    case 0:
      Quality_V_high();
      break;
    case 1:
      Quality_high();
      break;
    case 2:
      Quality_medium();
      break;
    case 3:
      Quality_Low();
      break;
    default:
      break;
  }

  // Nothing stored means 1, tilt steering.
  ControlIndex = prefs::get_int("ControlType", 1);
  if (ControlIndex == 1)
    TiltControling();
  else if (ControlIndex == 0)
    BtnControling();
  else  // no marker for it; the cars steer by the buttons, as the classic menu reads such a value
    vehicle::set_steering_mode(vehicle::SteeringMode::buttons);
}

engine::Routine CanvasManager::wait() {
  // The car index is read after this pause, so a CarIndex changed in the meantime decides which
  // car is dressed.
  co_await engine::seconds(0.1);
  if (auto* u = UiCustumization::instance.get()) u->LoadStats();
  // The restored set-up carries the wheels tried when it was saved; the car shows its bought
  // rim instead.
  int k = car_on_show();
  // Has to follow LoadStats, whose restored wheels would otherwise stay on the car.
  if (k >= 0 && Cars[k]) garage::apply_bought_look(*Cars[k], k, PaintColors);
}

void CanvasManager::on_frame() {
  // Ties the panel's opacity to its z scale, so an animation that scales the panel also fades it:
  // a z of 0.5 gives an alpha of 0.5.
  if (ChapterPanel)
    if (auto* g = ChapterPanel->get_component<ui::CanvasGroup>()) g->alpha = ChapterPanel->local_scale().z;

  // Rewritten each frame, so code that changes EnginePower need not touch the label.
  if (EnginePowerText) EnginePowerText->text = general_number(EnginePower);

  // Ownership is polled, so a purchase recorded under this key swaps the buy panel for the select
  // button on the next frame. Only exactly 1 counts as owned.
  if (prefs::get_int("BuyCar" + std::to_string(CarIndex), 0) == 1) {
    garage::show(BuyPanel, false);
    garage::show(SelectBtn, true);
  } else {
    garage::show(BuyPanel, true);
    garage::show(SelectBtn, false);
    int k = car_on_show();
    // CarPrices is filled separately from Cars and may be shorter, so k is checked against its
    // length as well as for -1.
    if (CarPriceText && k >= 0 && k < static_cast<int>(CarPrices.size()))
      CarPriceText->text = ui::format_number(CarPrices[k], "##,###");
  }

  // The grant tops the balance up to 500; coins won before the garage first ran are kept.
  if (prefs::get_int("assigncoin", 0) <= 0) {
    // A balance of 120 becomes 500, while 800 stays 800.
    prefs::set_int("coin", std::max(prefs::get_int("coin", 0), 500));
    // Any value above 0 ends the grant; without this write, a player who spent below 500 would be
    // topped up again on the next frame.
    prefs::set_int("assigncoin", 2);
  }

  // Read after the grant, so the first frame already shows the topped-up balance.
  if (CoinsText) CoinsText->text = ui::format_decimal(prefs::get_int("coin", 0));

  if (ExitBtn) {
    // The exit picture needs the main panel open with no daily reward over it; in any other state
    // the button shows the back picture.
    bool exit = garage::active(Mainpanel) && !garage::active(DailyRewardPanel);
    ExitBtn->sprite = exit ? ExitImg : BackImg;
  }
}

// Makes the fields and operations reachable by name. The unlock operations are private in the
// class but can still be called through their registered names.
ENGINE_REFLECT(CanvasManager) {
  using C = CanvasManager;
  // The strings are the names that bindings use, so renaming a C++ member should leave its string
  // unchanged or existing bindings lose their target.
  t.static_field("instance", &C::instance)
      .field("Loading", &C::Loading)
      .field("audioSource", &C::audioSource)
      .field("Mainpanel", &C::Mainpanel)
      .field("CarSelectionpanel", &C::CarSelectionpanel)
      .field("ChapterPanel", &C::ChapterPanel)
      .field("Levelpanel", &C::Levelpanel)
      .field("LevelSelectionpanel", &C::LevelSelectionpanel)
      .field("Enginepanel", &C::Enginepanel)
      .field("Suspensionpanel", &C::Suspensionpanel)
      .field("Chamberpanel", &C::Chamberpanel)
      .field("Rimpanel", &C::Rimpanel)
      .field("Paintpanel", &C::Paintpanel)
      .field("Neonpanel", &C::Neonpanel)
      .field("SettingPanel", &C::SettingPanel)
      .field("DailyRewardPanel", &C::DailyRewardPanel)
      .field("Cars", &C::Cars)
      .field("CarIndex", &C::CarIndex)
      .field("BuyPanel", &C::BuyPanel)
      .field("SelectBtn", &C::SelectBtn)
      .field("CarPriceText", &C::CarPriceText)
      .field("CarPrices", &C::CarPrices)
      .field("CameraAnimator", &C::CameraAnimator)
      .field("CameraView", &C::CameraView)
      .field("FrontChamberUI", &C::FrontChamberUI)
      .field("BackChamberUI", &C::BackChamberUI)
      .field("ChamPriceText", &C::ChamPriceText)
      .field("SusUI", &C::SusUI)
      .field("SusPriceText", &C::SusPriceText)
      .field("EnginePowerText", &C::EnginePowerText)
      .field("NewEnginePower", &C::NewEnginePower)
      .field("EnginePower", &C::EnginePower)
      .field("EngineDefaultPowers", &C::EngineDefaultPowers)
      .field("EnginePriceText", &C::EnginePriceText)
      .field("PaintColors", &C::PaintColors)
      .field("PaintPrice", &C::PaintPrice)
      .field("PaintIndex", &C::PaintIndex)
      .field("PaintPriceText", &C::PaintPriceText)
      .field("RimIndex", &C::RimIndex)
      .field("RimPrice", &C::RimPrice)
      .field("RimPriceText", &C::RimPriceText)
      .field("VolumeSlider", &C::VolumeSlider)
      .field("VolumeValue", &C::VolumeValue)
      .field("MusicSlider", &C::MusicSlider)
      .field("EffectsSlider", &C::EffectsSlider)
      .field("Lowgreen", &C::Lowgreen)
      .field("veryhighgreen", &C::veryhighgreen)
      .field("Highgreen", &C::Highgreen)
      .field("Mediumgreen", &C::Mediumgreen)
      .field("BtnControl", &C::BtnControl)
      .field("TiltControl", &C::TiltControl)
      .field("ControlIndex", &C::ControlIndex)
      .field("CoinsText", &C::CoinsText)
      .field("BackImg", &C::BackImg)
      .field("ExitImg", &C::ExitImg)
      .field("ExitBtn", &C::ExitBtn)
      .field("ChapterLocks", &C::ChapterLocks)
      .field("ChapterButtons", &C::ChapterButtons)
      .field("ChapterCompleted", &C::ChapterCompleted)
      .field("londonLevelLocks", &C::londonLevelLocks)
      .field("Shangailevellock", &C::Shangailevellock)
      .field("capetownlevellock", &C::capetownlevellock)
      .field("londonLevelButtons", &C::londonLevelButtons)
      .field("shangailevelbtn", &C::shangailevelbtn)
      .field("capetownlevelbutton", &C::capetownlevelbutton)
      .field("LevelCompleted", &C::LevelCompleted)
      .field("PlayerName", &C::PlayerName)
      .field("NamePanel", &C::NamePanel)
      .field("PlayerNameInputField", &C::PlayerNameInputField)
      .field("CoinsPanel", &C::CoinsPanel)
      .field("ModificationPanel", &C::ModificationPanel)
      .field("BuyModificationPanel", &C::BuyModificationPanel)
      .field("SusBtn", &C::SusBtn)
      .field("ChamBtn", &C::ChamBtn)
      .field("RimBtn", &C::RimBtn)
      .field("PaintBtn", &C::PaintBtn)
      .field("NeonBtn", &C::NeonBtn)
      .field("EngineBtn", &C::EngineBtn)
      .field("Title", &C::Title)
      .field("NxtBtn", &C::NxtBtn)
      .field("NxtBtn1", &C::NxtBtn1)
      .field("PrevBtn", &C::PrevBtn)
      .field("PrevBtn1", &C::PrevBtn1)
      .field("LeftBtn", &C::LeftBtn)
      .field("CameraPos", &C::CameraPos)
      .field("CameraPos1", &C::CameraPos1)
      .field("CameraRotate", &C::CameraRotate)
      .field("CameraOriginalPos", &C::CameraOriginalPos)
      .field("croosspromo", &C::croosspromo)
      .field("ExitPanel", &C::ExitPanel)
      .field("Mineloading", &C::Mineloading)
      .field("NoenoughCoins", &C::NoenoughCoins)
      .field("onCarBought", &C::onCarBought);
  // Operations, as the scene binds them.
  t.op("Play", &C::Play)
      .op("CarSelect", &C::CarSelect)
      .op("Engine", &C::Engine)
      .op("Chamber", &C::Chamber)
      .op("Suspension", &C::Suspension)
      .op("Rims", &C::Rims)
      .op("Paint", &C::Paint)
      .op("Neon", &C::Neon)
      .op("Back", &C::Back)
      .op("Back1", &C::Back1)
      .op("Exitno", &C::Exitno)
      .op("Exityes", &C::Exityes)
      .op("OpenPanel", &C::OpenPanel)
      .op("ClosePanel", &C::ClosePanel)
      .op("OpenURL", &C::OpenURL)
      .op("Redirect", &C::Redirect)
      .op("sceneload", &C::sceneload)
      .op("PanelForPlayerName", &C::PanelForPlayerName)
      .op("Next", &C::Next)
      .op("Previous", &C::Previous)
      .op("BuyCar", &C::BuyCar)
      .op("GetCoins", &C::GetCoins)
      .op("showcoin", &C::showcoin)
      .op("ShowRewarded", &C::ShowRewarded)
      .op("EngineUpgrade", &C::EngineUpgrade)
      .op("BuyEngine", &C::BuyEngine)
      .op("SusImpact", &C::SusImpact)
      .op("ChamImpact", &C::ChamImpact)
      .op("BuySusCham", &C::BuySusCham)
      .op("FrontChamberUiMove", &C::FrontChamberUiMove)
      .op("BackChamberUiMove", &C::BackChamberUiMove)
      .op("FrontSusUIMove", &C::FrontSusUIMove)
      .op("BackSusUIMove", &C::BackSusUIMove)
      .op("ModificationShow", &C::ModificationShow)
      .op("ModificationHide", &C::ModificationHide)
      .op("SetPaint", &C::SetPaint)
      .op("BuyPaint", &C::BuyPaint)
      .op("BuyRim", &C::BuyRim)
      .op("SelectChapter", &C::SelectChapter)
      .op("OnCompleteZoom", &C::OnCompleteZoom)
      .op("unlock_london_levels", &C::unlock_london_levels)
      .op("unlock_shangailevels", &C::unlock_shangailevels)
      .op("unlockcapetownlevels", &C::unlockcapetownlevels)
      .op("SelectLondonLevel", &C::SelectLondonLevel)
      .op("SelectShangaiLevel", &C::SelectShangaiLevel)
      .op("SelectCapetownLevel", &C::SelectCapetownLevel)
      .op("SetEnvironmentLondon", &C::SetEnvironmentLondon)
      .op("SetEnvironmentShangai", &C::SetEnvironmentShangai)
      .op("SetEnvironmentCapetown", &C::SetEnvironmentCapetown)
      .op("LevelSelect", &C::LevelSelect)
      .op("Quality_V_high", &C::Quality_V_high)
      .op("Quality_high", &C::Quality_high)
      .op("Quality_medium", &C::Quality_medium)
      .op("Quality_Low", &C::Quality_Low)
      .op("BtnControling", &C::BtnControling)
      .op("TiltControling", &C::TiltControling)
      .op("Volume", &C::Volume)
      .op("SaveSettings", &C::SaveSettings)
      .op("StoreSound", &C::StoreSound)
      .op("SettingSound", &C::SettingSound);
}
