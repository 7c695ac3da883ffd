// The "Garage" scene as built: its wiring, its place among the race scenes, and the Winter and
// Desert levels, which download their scenery from a local server before the first race.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "game/classic_menu/Main_menu.h"
#include "game/garage/CanvasManager.h"
#include "game/garage/SceneCustomization.h"
#include "game/garage/SoundManager.h"
#include "game/online/LoadAssetBundle.h"
#include "game/online/LoadAssetBundleDesert.h"
#include "game/race/CameraRotate.h"
#include "game/race/GameManager.h"
#include "platform/bundles/bundle.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "tests/online/online_fixture.h"

namespace {

using engine::SceneObject;

class GarageScene : public testing_support::OnlineTest {
 protected:
  GarageScene() {
    SoundManager::instance.reset();
    LoadAssetBundle::instance.reset();
    LoadAssetBundleDesert::instance.reset();
    scenes::add_build_list(world().scenes());
  }
  void enter(const char* scene) {
    world().load_scene(scene);
    frames(2);
  }
  CanvasManager& cm() { return *CanvasManager::instance; }
  ui::Button& button_in(const CanvasManager::Object& root, const char* name) {
    return *root->find_descendant(name)->get_component<ui::Button>();
  }
};

TEST_F(GarageScene, EveryReferenceTheControllerUsesIsFilledIn) {
  enter("Garage");
  // Declared and never read: left empty on purpose.
  const std::set<std::string> unused = {"ChapterLocks",   "ChapterButtons", "ChapterCompleted",
                                        "LevelCompleted", "CameraPos",      "instance"};
  const engine::TypeInfo& t = CanvasManager::static_type();
  for (const auto& f : t.fields) {
    if (unused.count(f.name) || f.is_static) continue;
    engine::Value v = f.get(static_cast<engine::Component*>(&cm()));
    SCOPED_TRACE(f.name);
    bool filled = true;
    if (v.kind == engine::Value::Kind::object) filled = v.object != nullptr;
    if (v.kind == engine::Value::Kind::component) filled = v.component != nullptr;
    if (v.kind == engine::Value::Kind::list) filled = !v.list->empty();
    EXPECT_TRUE(filled);
  }
  EXPECT_EQ(cm().Cars.size(), 6u);
  EXPECT_EQ(cm().LevelSelectionpanel.size(), 4u);
  for (auto* locks : {&cm().londonLevelLocks, &cm().Shangailevellock, &cm().capetownlevellock})
    EXPECT_EQ(locks->size(), 5u);
  EXPECT_TRUE(static_cast<bool>(cm().croosspromo));

  auto* rig = world().find_object_with_tag("CamRotate");
  ASSERT_NE(rig, nullptr);
  EXPECT_NE(rig->get_component<CameraRotate>(), nullptr);
  EXPECT_NE(world().find_object_with_tag("MainCamera"), nullptr);
  // The car on show is the vehicle package's active player vehicle.
  EXPECT_EQ(vehicle::active_player_vehicle(world()), vehicle::controller_of(*cm().Cars[0]));
}

TEST_F(GarageScene, ShowroomCarsShareTheRaceCarsIdentitiesAndABoughtSetUpReachesTheRace) {
  enter("Garage");
  auto ids = [](const std::vector<CanvasManager::Object>& cars) {
    std::vector<std::string> out;
    for (const auto& c : cars) out.push_back(vehicle::controller_of(*c)->catalogue_id);
    return out;
  };
  const std::vector<std::string> garage_ids = ids(cm().Cars);
  EXPECT_EQ(garage_ids,
            (std::vector<std::string>{"street-racer", "coupe", "muscle", "rally", "supercar", "hypercar"}));
  prefs::set_int("coin", 100000);
  cm().Next();
  wait(0.2);
  vehicle::active_player_vehicle(world())->SetFrontCamber(-3.5f);
  cm().ChamImpact();
  cm().BuySusCham();
  cm().CarSelect();

  enter("London");
  EXPECT_EQ(ids(GameManager::instance->Cars), garage_ids);
  EXPECT_EQ(world().find_components<SceneCustomization>().size(), 1u);
  auto* racer = vehicle::active_player_vehicle(world());
  ASSERT_NE(racer, nullptr);
  EXPECT_EQ(racer->catalogue_id, "coupe");
  wait(0.1);
  EXPECT_FLOAT_EQ(racer->frontCamber, -3.5f);
  EXPECT_FLOAT_EQ(racer->maxspeed, 160 * 1.1f);
}

// A store file from before the cars had identities keeps the set-up under the car's object name.
TEST_F(GarageScene, ASetUpStoredUnderTheOldKeysReachesTheRaceAndStaysWithTheRenamedCar) {
  const std::filesystem::path file = data.path() / "prefs.db";
  {
    auto before = prefs::Store::open(file);
    before->set_int("selectedcar", 1);
    before->set_float("vehicle.Player Car 2.frontCamber", -3.5f);
    before->set_float("vehicle.Player Car 2.rearSuspensionDistance", 0.35f);
    before->set_float("vehicle.Player Car 2.steerAngle", 30);
  }
  store_ = prefs::Store::open(file);
  prefs::install(store_.get());

  enter("London");
  wait(0.1);
  auto* racer = vehicle::active_player_vehicle(world());
  ASSERT_NE(racer, nullptr);
  EXPECT_EQ(racer->catalogue_id, "coupe");
  EXPECT_FLOAT_EQ(racer->frontCamber, -3.5f);
  EXPECT_FLOAT_EQ(racer->rearSuspensionDistance, 0.35f);
  EXPECT_FLOAT_EQ(racer->steerAngle, 30);

  racer->object().set_name("Blue Coupe");
  racer->SetFrontCamber(0);
  racer->LoadHandling();
  EXPECT_FLOAT_EQ(racer->frontCamber, -3.5f);

  // The file itself has moved them.
  reset_world();
  prefs::install(nullptr);
  store_.reset();  // its lock goes with it
  store_ = prefs::Store::open(file);
  prefs::install(store_.get());
  EXPECT_FLOAT_EQ(prefs::get_float("vehicle.coupe.frontCamber"), -3.5f);
  EXPECT_FLOAT_EQ(prefs::get_float("vehicle.coupe.steerAngle"), 30);
  EXPECT_FALSE(prefs::has_key("vehicle.Player Car 2.frontCamber"));
  EXPECT_FALSE(prefs::has_key("vehicle.Player Car 2.steerAngle"));
}

TEST_F(GarageScene, EnteringTheGarageAgainKeepsOneSoundPlayerAndItsVolumeSlider) {
  enter("Garage");
  SoundManager* first = SoundManager::instance.get();
  enter("London");
  enter("Garage");
  EXPECT_EQ(world().find_components<SoundManager>().size(), 1u);
  EXPECT_EQ(SoundManager::instance.get(), first);
  cm().VolumeSlider->slide(0.4f);
  EXPECT_FLOAT_EQ(first->Fullbackground->volume, 0.2f);
}

// The garage's music goes on through the scenes it outlives: a race plays its environment's
// theme at the garage's volume, a classic chapter at the classic menu's music volume, and the
// classic menu, which has music of its own, keeps it silent.
TEST_F(GarageScene, TheGaragesMusicPlaysEachScenesThemeAtTheVolumeInForce) {
  prefs::set_float("VolumeValue", 0.3f);
  enter("Garage");
  audio::SoundSource* music = SoundManager::instance->Fullbackground.get();
  ASSERT_NE(music, nullptr);
  struct Case {
    const char* scene;
    const char* theme;
    float volume;
    bool mute;
  };
  const Case cases[] = {{"London", "London", 0.3f, false},       {"Garage", "", 0.3f, false},
                        {"DesertEnv", "DesertEnv", 0.3f, false}, {"ClassicMenu", "DesertEnv", 0.3f, true},
                        {"Chapter1", "cape town", 0.4f, false},  {"Garage", "", 0.3f, false}};
  for (const Case& c : cases) {
    enter(c.scene);
    if (std::string(c.scene) == "ClassicMenu") {
      auto menus = world().find_components<Main_menu>();
      ASSERT_EQ(menus.size(), 1u);
      menus[0]->musicslider->slide(0.4f);
      EXPECT_FLOAT_EQ(menus[0]->music_->volume, 0.4f);
    }
    EXPECT_EQ(music->theme, c.theme) << c.scene;
    EXPECT_FLOAT_EQ(music->volume, c.volume) << c.scene;
    EXPECT_EQ(music->mute, c.mute) << c.scene;
  }
}

// The Winter and Desert levels: the scenery files are missing on a fresh install, so the level
// button opens the download screen; the bar fills as the file arrives, and once both are
// stored the level loads.
TEST_F(GarageScene, DownloadableLevelsDownloadTheirSceneryFirst) {
  std::atomic<bool> winter_open{false}, desert_open{false};
  auto bundle = [](const std::string& asset) {
    bundles::Prefab p;
    p.name = asset;
    bundles::Node root;
    root.name = asset;
    p.nodes.push_back(root);
    bundles::Node tree;
    tree.name = "Pine";
    tree.parent = 0;
    tree.shape = bundles::Shape::cylinder;
    p.nodes.push_back(tree);
    bundles::Bundle b;
    b.assets.push_back(p);
    return bundles::write_bundle(b);
  };
  const std::string winter = bundle("CombinedEnvironment"), desert = bundle("Desert Environment");
  // Held until the test lets it go, then sent a few bytes at a time so the bar has something
  // to show on its way.
  auto gated = [](std::atomic<bool>& open, const std::string& body) {
    return [&open, body](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 1000 && !open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content_provider(body.size(), "application/octet-stream",
                               [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                 sink.write(body.data() + offset, std::min<std::size_t>(length, 48));
                                 return true;
                               });
    };
  };
  server.server.Get("/bundles/WinterEnvironment", gated(winter_open, winter));
  server.server.Get("/bundles/DesertEnvironment", gated(desert_open, desert));

  enter("Garage");
  cm().Play();
  cm().CarSelect();
  button_in(cm().ChapterPanel, "Winter Desert").click();
  wait(0.7);  // the level map opens the winter level
  ui::Button& winter_level = button_in(cm().LevelSelectionpanel[3], "Winter");
  ASSERT_TRUE(winter_level.click());
  auto* wd = LoadAssetBundle::instance.get();
  ASSERT_NE(wd, nullptr);
  EXPECT_TRUE(wd->Canvas->active_self());
  EXPECT_NE(prefs::get_int("Envv"), 1);
  EXPECT_EQ(world().active_scene_name(), "Garage");

  winter_open = true;
  ASSERT_TRUE(until([] { return prefs::get_int("Envv") == 1; }));
  EXPECT_GT(wd->Bar->fillAmount, 0);
  EXPECT_TRUE(wd->Button->active_self());
  EXPECT_EQ(bundles::check_bundle_file(wd->stored_file()), "");

  // The winter scenery is there; the desert one is still missing, so its screen comes next.
  wd->Canvas->set_active(false);
  ASSERT_TRUE(winter_level.click());
  auto* dd = LoadAssetBundleDesert::instance.get();
  ASSERT_NE(dd, nullptr);
  EXPECT_TRUE(dd->Canvas->active_self());
  desert_open = true;
  ASSERT_TRUE(until([] { return prefs::get_int("EnvvDesert") == 1; }));

  dd->Canvas->set_active(false);
  ASSERT_TRUE(winter_level.click());
  EXPECT_TRUE(cm().Loading->screen->active_self());
  ASSERT_TRUE(until([&] { return world().active_scene_name() == "SampleScene"; }));
  frames(2);
  EXPECT_EQ(prefs::get_int("Levels"), 0);
  // The race shows the winter scenery just downloaded.
  auto* scenery = world().find_object("CombinedEnvironment");
  ASSERT_NE(scenery, nullptr);
  EXPECT_EQ(scenery->scene_id(), world().find_component<GameManager>()->object().scene_id());
  EXPECT_FALSE(scenery->children().empty());
}

}  // namespace
