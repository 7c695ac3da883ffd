// Settings (quality, steering, volume) and the menu sound player.
#include <functional>

#include "platform/render/quality.h"
#include "tests/garage/garage_fixture.h"

namespace garage_test {
namespace {

using Settings = GarageTest;

TEST_F(Settings, AFreshStartAppliesVeryHighQualityAndTiltWithTwoClicks) {
  // Starts away from the expected level, so the 0 below can only come from start().
  render::set_quality(3);
  start();
  EXPECT_EQ(render::quality(), 0);  // the engine's index 6: the renderer's best level
  EXPECT_TRUE(shown(cm->veryhighgreen));
  for (auto* m : {&cm->Highgreen, &cm->Mediumgreen, &cm->Lowgreen}) EXPECT_FALSE(shown(*m));
  EXPECT_EQ(cm->ControlIndex, 1);
  EXPECT_TRUE(shown(cm->TiltControl));
  EXPECT_FALSE(shown(cm->BtnControl));
  // One click comes from applying the quality and one from applying the steering. Stored values
  // that choose nothing play neither, as a later test shows.
  EXPECT_EQ(clips(), (std::vector<std::string>{"buttonclick", "buttonclick"}));
}

TEST_F(Settings, TheChosenQualityIsKeptForTheNextStart) {
  using C = CanvasManager;
  struct Case {
    std::function<void(CanvasManager&)> op;
    int engine_index;
    CanvasManager::Object CanvasManager::*marker;
  };
  const Case cases[] = {{[](C& m) { m.Quality_Low(); }, 3, &C::Lowgreen},
                        {[](C& m) { m.Quality_medium(); }, 4, &C::Mediumgreen},
                        {[](C& m) { m.Quality_high(); }, 5, &C::Highgreen},
                        {[](C& m) { m.Quality_V_high(); }, 6, &C::veryhighgreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine_index);
    reset_world();
    start();
    c.op(*cm);
    // The two scales run in opposite directions: low is 3 and gives 3, medium 4 gives 2, high 5
    // gives 1, and very high 6 gives 0.
    EXPECT_EQ(render::quality(), 6 - c.engine_index);
    for (auto m : {&C::veryhighgreen, &C::Highgreen, &C::Mediumgreen, &C::Lowgreen})
      EXPECT_EQ(shown(cm->*m), m == c.marker);
    reset_world();
    // Sets a level that differs from the expected one: 3 where 0 is due, and 0 where 1, 2 or 3 is
    // due. The second start can then pass only by reading the stored choice, which reset_world()
    // leaves in place.
    render::set_quality(c.engine_index == 6 ? 3 : 0);
    start();
    EXPECT_EQ(render::quality(), 6 - c.engine_index);
    EXPECT_TRUE(shown(cm->*c.marker));
  }
}

TEST_F(Settings, StoredValuesThatChooseNothingLeaveTheMarkersAlone) {
  prefs::set_int("Quality", 12);
  prefs::set_int("ControlType", 7);
  render::set_quality(2);
  start();
  // Unlike the car and chapter indices, these values are not brought into range: 12 leaves the
  // renderer at 2, and ControlIndex keeps the 7.
  EXPECT_EQ(render::quality(), 2);
  EXPECT_EQ(cm->ControlIndex, 7);
  EXPECT_TRUE(shown(cm->TiltControl) && shown(cm->BtnControl));  // as the scene left them
  EXPECT_TRUE(clips().empty());
}

TEST_F(Settings, SteeringAndVolumeAreSavedAndComeBackWhereTheyWereLeft) {
  start();
  cm->BtnControling();
  EXPECT_EQ(cm->ControlIndex, 0);
  EXPECT_TRUE(shown(cm->BtnControl));
  EXPECT_FALSE(shown(cm->TiltControl));
  cm->VolumeSlider->slide(0.6f);
  cm->Volume(cm->VolumeSlider.get());
  // The volume is half the slider position, so 0.6 on the slider gives 0.3.
  EXPECT_FLOAT_EQ(music->volume, 0.3f);
  EXPECT_FLOAT_EQ(cm->VolumeValue, 0.3f);
  cm->SettingPanel->set_active(true);
  cm->SaveSettings();
  EXPECT_FLOAT_EQ(prefs::get_float("VolumeValue"), 0.3f);
  // The default of 1 makes sure that the 0 was really stored, since a missing key would read as
  // tilt.
  EXPECT_EQ(prefs::get_int("ControlType", 1), 0);
  EXPECT_FALSE(shown(cm->SettingPanel));

  reset_world();
  start();
  // The way back doubles the stored 0.3, and all three sliders show the same 0.6 because they
  // share the one stored volume.
  for (auto* s : {&cm->VolumeSlider, &cm->MusicSlider, &cm->EffectsSlider})
    EXPECT_FLOAT_EQ((*s)->value, 0.6f);
  EXPECT_FLOAT_EQ(music->volume, 0.3f);
  EXPECT_EQ(cm->ControlIndex, 0);
  EXPECT_TRUE(shown(cm->BtnControl));
  // Saving only the steering keeps the volume the player chose.
  cm->TiltControling();
  // The slider has not been touched since this start, so the saved volume must come from what
  // start() loaded. Without that load, saving would overwrite the player's choice.
  cm->SaveSettings();
  EXPECT_FLOAT_EQ(prefs::get_float("VolumeValue"), 0.3f);
  EXPECT_EQ(prefs::get_int("ControlType"), 1);
}

TEST_F(Settings, TheSteeringChoiceSetsHowEveryCarSteersAtStartUpAndWhenChanged) {
  using M = vehicle::SteeringMode;
  struct Case {
    int stored;  // "ControlType"; -1 for none (a fresh install)
    M before, after;
  };
  // Only 1 and a missing key mean tilt; 0 and the unknown 7 both mean buttons. Each case begins in
  // the opposite mode, so start() has to make the change itself.
  const Case cases[] = {{-1, M::buttons, M::tilt},
                        {1, M::buttons, M::tilt},
                        {0, M::tilt, M::buttons},
                        {7, M::tilt, M::buttons}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    reset_world();
    // Needed for the case with nothing stored, because reset_world() does not clear preferences.
    prefs::delete_key("ControlType");
    if (c.stored >= 0) prefs::set_int("ControlType", c.stored);
    vehicle::set_steering_mode(c.before);  // as a classic menu visit may have left it
    start();
    EXPECT_EQ(vehicle::steering_mode(), c.after);
  }
  cm->TiltControling();
  EXPECT_EQ(vehicle::steering_mode(), M::tilt);
  cm->BtnControling();
  EXPECT_EQ(vehicle::steering_mode(), M::buttons);
  // The mode is set through a free function and belongs to no garage object, so it is put back to
  // the default choice for the tests that follow.
  vehicle::set_steering_mode(M::tilt);
}

TEST_F(Settings, AFreshVolumeIsHalfTheFullSlider) {
  start();
  EXPECT_FLOAT_EQ(cm->VolumeSlider->value, 1);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  cm->SaveSettings();
  // What is stored is the volume, not the slider position: a full slider saves 0.5.
  EXPECT_FLOAT_EQ(prefs::get_float("VolumeValue"), 0.5f);
}

TEST_F(Settings, SavingOverALevelListClosesTheListAndKeepsTheSettings) {
  start();
  cm->LevelSelectionpanel[0]->set_active(true);
  cm->SettingPanel->set_active(true);
  // With a level list open, saving does what Back() does in the same place: the list closes, the
  // chapter panel appears and the settings stay open.
  cm->SaveSettings();
  EXPECT_FALSE(shown(cm->LevelSelectionpanel[0]));
  EXPECT_TRUE(shown(cm->ChapterPanel));
  EXPECT_TRUE(shown(cm->SettingPanel));
}

TEST_F(Settings, TheSettingsSoundOperations) {
  start();
  forget_sounds();
  cm->StoreSound();
  cm->SettingSound();
  EXPECT_EQ(clips(), (std::vector<std::string>{"storesound", "setting"}));
}

using Sounds = GarageTest;

TEST_F(Sounds, EveryNameIsRegisteredToItsClip) {
  start();
  forget_sounds();
  const std::pair<const char*, const char*> names[] = {{"Play", "play"},
                                                       {"CarSelect", "carselect"},
                                                       {"CarPaint", "carpaint"},
                                                       {"EngineUpgrade", "engineupgrade"},
                                                       {"LevelUnlock", "levelunlock"},
                                                       {"LevelStart", "levelstart"},
                                                       {"CoinsCount", "coinscount"},
                                                       {"Claim", "claim"},
                                                       {"StoreSound", "storesound"},
                                                       {"Setting", "setting"},
                                                       {"Back", "back"},
                                                       {"ButtonClick", "buttonclick"},
                                                       {"BuyCar", "buycar"}};
  std::vector<std::string> expected;
  // Each name is played once in table order, so one comparison at the end checks both the clips
  // and their sequence.
  for (auto [name, clip] : names) {
    sounds->PlaySound(name);
    expected.push_back(clip);
  }
  EXPECT_EQ(clips(), expected);
  // This is the name of a clip, while the sound is registered as "ButtonClick". The unknown name
  // plays nothing and leaves one message in the log.
  sounds->PlaySound("buttonclick");  // names match exactly
  EXPECT_EQ(clips().size(), expected.size());
  EXPECT_EQ(count_log("no sound named \"buttonclick\""), 1);
}

TEST_F(Sounds, ClicksInOneFrameOverlapAndTheMusicWaitsTwoSeconds) {
  start();
  forget_sounds();
  sounds->PlaySound("ButtonClick");
  sounds->PlaySound("ButtonClick");
  // Two plays are counted, so the second click neither replaces the first nor is dropped for
  // coming in the same frame.
  EXPECT_EQ(count_clip("buttonclick"), 2);
  // 1.9 s falls just short of the two seconds and 2.05 s just past them, which pins the delay
  // without depending on an exact frame.
  wait(1.9);
  EXPECT_FALSE(music->isPlaying);
  wait(0.15);
  EXPECT_TRUE(music->isPlaying);
}

TEST_F(Sounds, TheFirstPlayerStaysPublishedAndSurvivesSceneChanges) {
  start();
  EXPECT_EQ(SoundManager::instance.get(), sounds);
  // A scene id of -1 means that the player's object belongs to no scene, so unloading a scene does
  // not take it along.
  EXPECT_EQ(sounds->object().scene_id(), -1);
  SoundManager* first = sounds;
  // A second player must not take over the published instance, or callers would switch to it in
  // the middle of a session.
  world().build([&] { world().create_object("Second").add_component<SoundManager>(); });
  frames(1);
  EXPECT_EQ(SoundManager::instance.get(), first);
}

}  // namespace
}  // namespace garage_test
