/*
 * Builds a garage scene in code and gives tests short ways to read its state. The constructor puts
 * a recording sound backend in place and clears the static instances; `start()` then creates the
 * whole scene in one build, lets the test adjust it and runs a frame. The pointers it stores are
 * what the test drives the scene through, and the helpers that look at cars depend on them, so
 * they must follow `start()`. Sounds end up in the recorder, where they can be listed, counted or
 * forgotten.
 */
#pragma once
// A small garage for the tests: a CanvasManager with every panel it drives, six showroom cars,
// the camera rig, the settings controls and the level lists, next to a sound player whose
// sounds are recorded. Tests change fields before `start()` to set up their case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/garage/CanvasManager.h"
#include "game/garage/SoundManager.h"
#include "game/garage/UiCustumization.h"
#include "game/race/CameraRotate.h"
#include "game/race/TargetView.h"
#include "platform/anim/animator.h"
#include "platform/audio/sound.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/fixture.h"

namespace garage_test {

using engine::SceneObject;

class GarageTest : public testing_support::WorldTest {
 protected:
  GarageTest() {
    audio::install_backend(&played_);
    // These references are static, so one left by an earlier test could otherwise still count as
    // set when this garage starts.
    SoundManager::instance.reset();
    CanvasManager::instance.reset();
    UiCustumization::instance.reset();
  }
  // The backend is a member of this fixture, so the audio side has to drop its pointer before the
  // member is destroyed.
  ~GarageTest() override { audio::install_backend(nullptr); }

  // Without a parent the object is a root. Hidden objects are created first and switched off
  // afterwards.
  SceneObject& obj(const std::string& name, SceneObject* parent = nullptr, bool shown = true) {
    auto& o = world().create_object(name, parent);
    o.set_active(shown);
    return o;
  }
  ui::Label* text(const std::string& name) { return &obj(name).add_component<ui::Label>(); }

  // Builds the garage as a scene would (created callbacks after every field is set); `setup`
  // may change the manager's fields first. The first frame runs the start-up.
  void start(const std::function<void(CanvasManager&)>& setup = {}) {
    world().build([&] {
      auto& sm_obj = obj("SoundManager");
      sounds = &sm_obj.add_component<SoundManager>();
      auto& fx = obj("Effects", &sm_obj).add_component<audio::SoundSource>();
      music = &obj("Music", &sm_obj).add_component<audio::SoundSource>();
      music->clip = "music";
      sounds->_audioSource = &fx;
      sounds->Fullbackground = music;
      // The clip names all differ, so a recorded sound tells which of these fields it came from.
      sounds->PlayBtn = "play";
      sounds->CarSelect = "carselect";
      sounds->CarPaint = "carpaint";
      sounds->EngineUpgrade = "engineupgrade";
      sounds->LevelUnlock = "levelunlock";
      sounds->LevelStart = "levelstart";
      sounds->CoinsCount = "coinscount";
      sounds->Claim = "claim";
      sounds->StoreSound = "storesound";
      sounds->Setting = "setting";
      sounds->Back = "back";
      sounds->ButtonClick = "buttonclick";
      sounds->BuyCar = "buycar";

      cm = &obj("CanvasManager").add_component<CanvasManager>();
      tuning = &obj("UiCustumization").add_component<UiCustumization>();
      auto& c = *cm;
      // The manager and the sound player share one music source, so a change made through either
      // shows in `music`.
      c.audioSource = music;
      // Hidden unless asked otherwise: of the named panels, Main and Name begin shown.
      auto panel = [&](const char* name, bool shown = false) { return &obj(name, nullptr, shown); };
      c.Mainpanel = panel("Main", true);
      c.CarSelectionpanel = panel("Showroom");
      c.ChapterPanel = panel("Chapters");
      c.ChapterPanel->add_component<ui::CanvasGroup>();
      c.Levelpanel = panel("Level Panel");
      // The lists share one name, so reach them by index, 0 to 2, not by a search for the name.
      for (int i = 0; i < 3; ++i) c.LevelSelectionpanel.emplace_back(panel("Levels"));
      c.Enginepanel = panel("Engine");
      c.Suspensionpanel = panel("Suspension");
      c.Chamberpanel = panel("Camber");
      c.Rimpanel = panel("Rims");
      c.Paintpanel = panel("Paint");
      c.Neonpanel = panel("Neon");
      c.SettingPanel = panel("Settings");
      c.DailyRewardPanel = panel("Daily Reward");
      c.ExitPanel = panel("Exit");
      c.NamePanel = panel("Name", true);
      c.CoinsPanel = panel("Coins Panel");
      c.NoenoughCoins = panel("Not Enough");
      c.Mineloading = panel("Mine Loading");
      c.BuyPanel = panel("Buy Panel");
      c.SelectBtn = panel("Select");
      // The markers begin active, so one found hidden later was switched off by the test's `setup`
      // or by the code being tested.
      for (auto* f :
           {&c.veryhighgreen, &c.Highgreen, &c.Mediumgreen, &c.Lowgreen, &c.BtnControl, &c.TiltControl})
        *f = panel("Marker", true);

      for (int i = 0; i < 6; ++i) {
        vehicle::CarSpec design;
        design.name = "Player Car " + std::to_string(i + 1);
        design.player = true;
        auto& car = vehicle::build_car(world(), design);
        vehicle::set_kinematic(car, true);
        auto* body = car.child("Body");
        // The renderer is added where the built car has none, because the colour below and
        // `body_color` both use it without a check.
        if (!body->get_component<render::MeshRenderer>()) body->add_component<render::MeshRenderer>();
        // This grey is none of the paint colours below, so a painted body can be told from an
        // untouched one.
        body->get_component<render::MeshRenderer>()->color = {0.5f, 0.5f, 0.5f, 1};
        // No car is on show yet; the one seen after `start()` was switched on by `setup` or the
        // start-up.
        car.set_active(false);
        c.Cars.emplace_back(&car);
      }
      // One entry per car, in the order of `Cars`, as for the powers below. The first car is free,
      // the second costs 1500 and each later one twice the one before. A test that adds a car
      // should extend both lists.
      c.CarPrices = {0, 1500, 3000, 6000, 12000, 24000};
      c.EngineDefaultPowers = {200, 160, 170, 180, 190, 200};
      c.CarPriceText = text("Car Price");
      c.CoinsText = text("Coins");
      c.EnginePowerText = text("Engine Power");
      c.EnginePriceText = text("Engine Price");
      c.SusPriceText = text("Sus Price");
      c.ChamPriceText = text("Cham Price");
      c.PaintPriceText = text("Paint Price");
      c.RimPriceText = text("Rim Price");
      c.PaintColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
      c.PaintPrice = 500;
      // The price is 100 times the index, so the coins spent tell which rim was bought; rim 5
      // costs the same 500 as paint, so that amount alone does not tell the two apart.
      c.RimPrice = {0, 100, 200, 300, 400, 500};
      c.FrontChamberUI = &obj("Front Camber UI");
      c.BackChamberUI = &obj("Back Camber UI");
      c.SusUI = &obj("Sus UI");
      c.ExitBtn = &obj("Exit Button").add_component<ui::Image>();
      c.BackImg = "back";
      c.ExitImg = "exit";
      c.PlayerNameInputField = &obj("Name Field").add_component<ui::InputField>();
      for (auto* s : {&c.VolumeSlider, &c.MusicSlider, &c.EffectsSlider})
        *s = &obj("Slider").add_component<ui::Slider>();
      for (auto* b : {&c.londonLevelButtons, &c.shangailevelbtn, &c.capetownlevelbutton})
        for (int i = 0; i < 5; ++i) b->emplace_back(&obj("Level Button").add_component<ui::Button>());
      // Five locks per list to match the five buttons, hidden at first, so a lock seen later was
      // put up after this point.
      for (auto* l : {&c.londonLevelLocks, &c.Shangailevellock, &c.capetownlevellock})
        for (int i = 0; i < 5; ++i) l->emplace_back(&obj("Lock", nullptr, false));

      // The camera hangs under the glide object and that under the rig, so it follows both. The
      // rig and the camera carry tags and can be found without a field that points to them.
      auto& rig = obj("Camera Rig");
      rig.set_tag("CamRotate");
      rig.add_component<CameraRotate>();
      auto& glide = obj("Glide", &rig);
      auto& view = glide.add_component<TargetView>();
      // There is a single view point, so index 0 is the one valid choice unless `setup` adds more.
      view.Points = {&obj("Point", &rig)};
      c.CameraView = &view;
      c.CameraAnimator = &glide.add_component<anim::Animator>();
      c.CameraAnimator->set_enabled(false);
      auto& cam = obj("Main Camera", &glide);
      cam.set_tag("MainCamera");
      for (auto* f : {&c.ModificationPanel, &c.BuyModificationPanel, &c.SusBtn, &c.ChamBtn, &c.RimBtn,
                      &c.PaintBtn, &c.NeonBtn, &c.EngineBtn, &c.Title, &c.LeftBtn})
        *f = &obj("Modification Element");
      // Next arrows begin shown and previous ones hidden, as fits a list standing at its first
      // entry.
      for (auto* f : {&c.NxtBtn, &c.NxtBtn1}) *f = &obj("Next Arrow");
      for (auto* f : {&c.PrevBtn, &c.PrevBtn1}) *f = &obj("Prev Arrow", nullptr, false);
      // Runs last, so it can replace any value set above, yet still inside the build, before the
      // created callbacks see the fields.
      if (setup) setup(c);
    });
    frames(1);
  }

  // Sounds played so far by clip, in order.
  std::vector<std::string> clips() const {
    std::vector<std::string> out;
    for (const auto& r : played_.played) out.push_back(r.clip);
    return out;
  }
  int count_clip(const std::string& clip) const {
    int n = 0;
    for (const auto& r : played_.played) n += r.clip == clip;
    return n;
  }
  // Call it after `start()` to leave start-up sounds out of later counts.
  void forget_sounds() { played_.played.clear(); }
  // The log counts in an unsigned type; the cast lets tests compare with plain integers.
  static int count_log(const std::string& line) { return static_cast<int>(engine::log().count(line)); }

  // Nothing is checked here: `start()` must have run and the index must lie within `Cars`, 0 to 5
  // as built.
  vehicle::CarController& car(int i) { return *vehicle::controller_of(*cm->Cars[i]); }
  engine::Color body_color(int i) {
    return cm->Cars[i]->child("Body")->get_component<render::MeshRenderer>()->color;
  }
  // An empty reference counts as not shown.
  bool shown(const CanvasManager::Object& o) { return o && o->active_self(); }

  audio::RecordingBackend played_;
  // Null until `start()`. The world owns what these point to, so they are good only while those
  // objects live.
  CanvasManager* cm = nullptr;
  UiCustumization* tuning = nullptr;
  SoundManager* sounds = nullptr;
  audio::SoundSource* music = nullptr;
};

}  // namespace garage_test
