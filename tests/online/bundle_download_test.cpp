// The Winter and Desert downloads, the install registration and the scenery they place.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "game/online/EnvironmentScenery.h"
#include "game/online/LoadAssetBundle.h"
#include "game/online/LoadAssetBundleDesert.h"
#include "game/online/bundle_support.h"
#include "game/race/GameManager.h"
#include "platform/bundles/bundle.h"
#include "platform/prefs/store.h"
#include "platform/render/mesh.h"
#include "scenes/build_list.h"
#include "scenes/online_pieces.h"
#include "scenes/scenery.h"
#include "tests/online/online_fixture.h"
#include "tests/support/bundle_bytes.h"

namespace {

namespace fs = std::filesystem;

std::string scenery_bundle(const std::string& asset, int rocks, std::size_t padding = 0) {
  bundles::Prefab p;
  p.name = asset;
  bundles::Node root;
  root.name = asset;
  p.nodes.push_back(root);
  for (int i = 0; i < rocks; ++i) {
    bundles::Node n;
    n.name = "Rock";
    n.parent = 0;
    n.position = {300.0f + i, 0, 0};
    n.shape = bundles::Shape::sphere;
    p.nodes.push_back(n);
  }
  if (padding) {
    bundles::Mesh m;
    m.positions.assign(padding / 12, engine::Vec3(0));
    p.meshes.push_back(m);
  }
  bundles::Bundle b;
  b.assets.push_back(p);
  return bundles::write_bundle(b);
}

class Downloads : public testing_support::OnlineTest {
 protected:
  void SetUp() override {
    LoadAssetBundle::instance.reset();
    LoadAssetBundleDesert::instance.reset();
    winter = scenery_bundle("CombinedEnvironment", 3);
    desert = scenery_bundle("Desert Environment", 2);
    server.server.Get("/bundles/WinterEnvironment", [this](const httplib::Request&, httplib::Response& res) {
      ++winter_gets;
      if (winter_status != 200) {
        res.status = winter_status;
        return;
      }
      res.set_content(winter, "application/octet-stream");
    });
    server.server.Get("/bundles/DesertEnvironment", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(desert, "application/octet-stream");
    });
    server.server.Post("/NotiService/UserRegisterCC",
                       [this](const httplib::Request& req, httplib::Response& res) {
                         std::lock_guard<std::mutex> lock(m);
                         posts.push_back(req.body);
                         targets.push_back(req.target);
                         res.status = register_status;
                         res.set_content("OK", "text/plain");
                       });
  }
  scenes::DownloadScreen<LoadAssetBundle> winter_screen() {
    scenes::DownloadScreen<LoadAssetBundle> s;
    world().build([&] { s = scenes::build_winter_download(world()); });
    return s;
  }
  std::string winter, desert;
  std::atomic<int> winter_gets{0};
  std::atomic<int> winter_status{200};
  std::atomic<int> register_status{200};
  std::size_t post_count() {
    std::lock_guard<std::mutex> lock(m);
    return posts.size();
  }
  std::vector<std::string> sent() {
    std::lock_guard<std::mutex> lock(m);
    return posts;
  }
  std::mutex m;
  std::vector<std::string> posts, targets;
};

std::size_t lines_starting(const std::string& prefix) {
  std::size_t n = 0;
  for (const auto& line : engine::log().recent()) n += line.rfind(prefix, 0) == 0;
  return n;
}

TEST_F(Downloads, FirstStartStoresTheBundleThenSetsTheKeysAndRegistersOnce) {
  world().clock().set({2024, 1, 1, 0, 0, 0});
  auto s = winter_screen();
  world().step(0);  // starts at exactly midnight
  EXPECT_EQ(s.component->EnvironmentPath, server.url("/bundles/WinterEnvironment"));
  s.component->Loading();
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1 && prefs::has_key("userRegister"); }));
  auto posts = sent();
  EXPECT_EQ(prefs::get_int("Mountain"), 1);
  EXPECT_EQ(prefs::get_int("NewEnvironment"), 1);
  EXPECT_EQ(read(file("WinterEnvironment")), winter);
  EXPECT_TRUE(s.button->active_self());  // finished while the screen was up
  ASSERT_EQ(posts.size(), 1u);
  // Registration at 2024-01-01 00:00:00 local time; the password only in the body.
  EXPECT_EQ(posts[0],
            "UName=USER123456&Pass=SECRETPASS&NamePackageID=com.test.racer&RegID=638396640000000000&CC=PK");
  {
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(targets[0], "/NotiService/UserRegisterCC");
  }
  for (const auto& line : engine::log().recent()) EXPECT_EQ(line.find("SECRETPASS"), std::string::npos);
  EXPECT_EQ(prefs::get_int("userRegister"), 1);

  // The next start finds the file and the keys: nothing is fetched or sent again.
  reset_world();
  world().device().persistent_data_path = data.str();
  LoadAssetBundle::instance.reset();
  winter_screen();
  frames(30);
  EXPECT_EQ(winter_gets, 1);
  EXPECT_EQ(post_count(), 1u);
}

TEST_F(Downloads, AnOldFileWithoutTheVersionKeyIsFetchedAgain) {
  { std::ofstream(file("WinterEnvironment")) << "old"; }
  prefs::set_int("Envv", 1);
  prefs::set_int("Mountain", 1);
  prefs::set_int("userRegister", 1);
  auto s = winter_screen();
  frames(1);
  EXPECT_EQ(prefs::get_int("Envv"), 0);
  EXPECT_EQ(prefs::get_int("Mountain"), 0);
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1; }));
  EXPECT_EQ(read(file("WinterEnvironment")), winter);
  EXPECT_FALSE(s.button->active_self());  // the screen was not up
  EXPECT_EQ(post_count(), 0u);
}

TEST_F(Downloads, FailuresRetryWithGrowingWaitsAndTheScreenSaysSo) {
  prefs::set_int("userRegister", 1);
  winter_status = 500;
  auto s = winter_screen();
  ASSERT_TRUE(until([&] { return s.component->failed_attempts() >= 1; }));
  EXPECT_EQ(s.bar_text->text.rfind("Retrying in ", 0), 0u) << s.bar_text->text;
  // One line says which environment failed and why.
  EXPECT_EQ(lines_starting("the download from " + server.url("/bundles/WinterEnvironment") +
                           " failed: HTTP 500; trying again in "),
            1u);
  EXPECT_FALSE(fs::exists(file("WinterEnvironment")));
  EXPECT_FALSE(prefs::has_key("Envv"));
  // Not again at once: the first wait is at least a second.
  wait(0.9);
  EXPECT_EQ(winter_gets, 1);
  ASSERT_TRUE(until([&] { return s.component->failed_attempts() >= 2; }));
  winter_status = 200;
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1; }, 15));
  EXPECT_EQ(winter_gets, 3);
  for (int n = 1; n <= 12; ++n) {
    double d = online::retry_delay(n);
    double cap = n >= 6 ? 60 : (1 << n);
    EXPECT_GE(d, cap / 2) << n;
    EXPECT_LE(d, cap) << n;
  }
}

TEST_F(Downloads, WithoutNetworkNothingIsStoredAndTheGarageKeepsOfferingTheScreen) {
  world().device().network_reachable = false;
  auto s = winter_screen();
  scenes::DownloadScreen<LoadAssetBundleDesert> d;
  world().build([&] { d = scenes::build_desert_download(world()); });
  ASSERT_TRUE(
      until([&] { return s.component->failed_attempts() >= 1 && d.component->failed_attempts() >= 1; }));
  EXPECT_EQ(prefs::get_int("Envv"), 0);
  EXPECT_EQ(prefs::get_int("EnvvDesert"), 0);
  EXPECT_FALSE(prefs::has_key("userRegister"));
  EXPECT_EQ(post_count(), 0u);
  // The network returns: the retries succeed and the registration waits for the next start.
  world().device().network_reachable = true;
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1 && prefs::get_int("EnvvDesert") == 1; }, 15));
  EXPECT_EQ(prefs::get_int("NewEnvironmentDesert"), 1);
  EXPECT_FALSE(prefs::has_key("userRegister"));
}

// A registration service that sends the post on to another server: the password never gets
// there, and the registration waits for the next start.
TEST_F(Downloads, ARegistrationRedirectedToAnotherServerIsNotSentThere) {
  std::atomic<int> elsewhere_posts{0};  // before the server whose handler counts
  testing_support::LocalServer elsewhere;
  elsewhere.server.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++elsewhere_posts;
    res.set_content("OK", "text/plain");
  });
  server.server.Post("/moved/NotiService/UserRegisterCC",
                     [&](const httplib::Request&, httplib::Response& res) {
                       res.set_redirect(elsewhere.url("/NotiService/UserRegisterCC"), 307);
                     });
  auto s = testing_support::settings_for(server.url());
  s.registration_service = server.url("/moved");
  net::set_settings(s);
  winter_screen();
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1 && net::http(world()).active() == 0; }));
  frames(1);
  EXPECT_FALSE(prefs::has_key("userRegister"));
  EXPECT_EQ(elsewhere_posts, 0);
  EXPECT_EQ(post_count(), 0u);
}

TEST_F(Downloads, AFailedRegistrationIsSentAgainWithANewNumberAtTheNextStart) {
  register_status = 503;
  world().clock().set({2024, 1, 1, 0, 0, 0});
  winter_screen();
  world().step(0);
  ASSERT_TRUE(until([&] { return post_count() == 1 && net::http(world()).active() == 0; }));
  frames(1);
  EXPECT_FALSE(prefs::has_key("userRegister"));
  EXPECT_EQ(engine::log().count("the post to " + server.url("/NotiService/UserRegisterCC") +
                                " failed: HTTP 503; trying again at the next start"),
            1u);
  register_status = 200;
  reset_world();
  world().device().persistent_data_path = data.str();
  LoadAssetBundle::instance.reset();
  world().clock().set({2024, 1, 1, 0, 0, 1});
  winter_screen();
  world().step(0);
  ASSERT_TRUE(until([&] { return prefs::has_key("userRegister"); }));
  auto posts = sent();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_NE(posts[1].find("RegID=638396640010000000&"), std::string::npos) << posts[1];
}

TEST_F(Downloads, ProgressReadsInMegabytesOfTheExpectedSize) {
  // 14.85 MB of a file announced as 29.7 MB, then the server waits.
  const std::size_t half = 14'850'000;
  std::atomic<bool> release{false};
  server.server.Get("/bundles/Slow", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(2 * half, "application/octet-stream",
                             [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset < half) {
                                 std::string chunk(std::min<std::size_t>(half - offset, 1 << 20), 'x');
                                 sink.write(chunk.data(), chunk.size());
                                 return true;
                               }
                               while (!release) {
                                 if (!sink.is_writable()) return false;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               }
                               return false;
                             });
  });
  prefs::set_int("userRegister", 1);
  auto& o = world().create_object("Desert");
  LoadAssetBundleDesert* d = nullptr;
  ui::Image* bar = nullptr;
  ui::Label* text = nullptr;
  world().build([&] {
    d = &o.add_component<LoadAssetBundleDesert>();
    d->EnvironmentPath = server.url("/bundles/Slow");
    bar = &world().create_object("Bar", &o).add_component<ui::Image>();
    text = &world().create_object("BarText", &o).add_component<ui::Label>();
    d->Bar = bar;
    d->BarText = text;
  });
  frames(1);
  EXPECT_EQ(text->text, "%");  // the very start: "##" shows nothing for zero
  ASSERT_TRUE(until([&] { return d->DownloadedValue >= 14.85f - 1e-4f; }, 20));
  EXPECT_NEAR(bar->fillAmount, 0.5f, 1e-4);
  EXPECT_EQ(text->text, "50%");
  release = true;
}

TEST_F(Downloads, AFileLargerThanExpectedFillsTheBarPastFull) {
  winter = scenery_bundle("CombinedEnvironment", 1, 31'000'000);
  // All but the last byte, then the server waits until the screen has been read.
  std::atomic<bool> release{false};
  server.server.Get("/bundles/Big", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(winter.size(), "application/octet-stream",
                             [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               std::size_t last = winter.size() - 1;
                               if (offset < last) {
                                 std::size_t n = std::min<std::size_t>(last - offset, 1 << 20);
                                 sink.write(winter.data() + offset, n);
                                 return true;
                               }
                               while (!release) {
                                 if (!sink.is_writable()) return false;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               }
                               sink.write(winter.data() + last, 1);
                               return true;
                             });
  });
  prefs::set_int("userRegister", 1);
  auto s = winter_screen();
  s.component->EnvironmentPath = server.url("/bundles/Big");
  ASSERT_TRUE(until([&] { return s.component->DownloadedValue > 29.8f; }, 30));
  EXPECT_GT(s.bar->fillAmount, 1.0f);
  EXPECT_GT(std::stoi(s.bar_text->text), 100) << s.bar_text->text;
  release = true;
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1; }, 30));
}

// A download killed half way leaves its temporary file; the next start clears those away and
// nothing else.
TEST_F(Downloads, AStartRemovesWhatKilledDownloadsLeftBehind) {
  prefs::set_int("userRegister", 1);
  for (const char* name : {"WinterEnvironment.Ab12Cd", "WinterEnvironment.x9Y8z7", "DesertEnvironment.Ab12Cd",
                           "WinterEnvironment.backup1", "prefs.db.Ab12Cd"})
    std::ofstream(file(name)) << "part of a download";
  winter_screen();
  world().build([&] { scenes::build_desert_download(world()); });
  frames(1);
  for (const char* name :
       {"WinterEnvironment.Ab12Cd", "WinterEnvironment.x9Y8z7", "DesertEnvironment.Ab12Cd"})
    EXPECT_FALSE(fs::exists(file(name))) << name;
  EXPECT_TRUE(fs::exists(file("WinterEnvironment.backup1")));
  EXPECT_TRUE(fs::exists(file("prefs.db.Ab12Cd")));
  EXPECT_EQ(engine::log().count("removed the unfinished download " + file("DesertEnvironment.Ab12Cd")), 1u);
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1 && prefs::get_int("EnvvDesert") == 1; }));
  EXPECT_EQ(read(file("WinterEnvironment")), winter);
}

TEST_F(Downloads, DamagedOrCutBundlesAreNeverStored) {
  prefs::set_int("userRegister", 1);
  std::string good = winter;
  winter = good.substr(0, good.size() - 10);  // a server that sends a shortened file
  auto s = winter_screen();
  ASSERT_TRUE(until([&] { return s.component->failed_attempts() >= 1; }));
  EXPECT_FALSE(fs::exists(file("WinterEnvironment")));
  winter = good;
  winter[40] ^= 0x20;  // whole, but damaged
  ASSERT_TRUE(until([&] { return s.component->failed_attempts() >= 2; }, 15));
  EXPECT_FALSE(fs::exists(file("WinterEnvironment")));
  EXPECT_EQ(prefs::get_int("Envv"), 0);
  for (auto& e : fs::directory_iterator(data.path()))
    EXPECT_EQ(e.path().filename().string().rfind("WinterEnvironment.", 0), std::string::npos) << e.path();
}

TEST_F(Downloads, ABundleNestedTooDeepIsNeitherStoredNorPlaced) {
  prefs::set_int("userRegister", 1);
  winter = testing_support::parts_bundle("CombinedEnvironment", 5000, true);
  auto s = winter_screen();
  ASSERT_TRUE(until([&] { return s.component->failed_attempts() >= 1; }));
  EXPECT_EQ(
      lines_starting("the download from " + server.url("/bundles/WinterEnvironment") +
                     " failed: asset \"CombinedEnvironment\": object 64 lies 65 levels deep, more than the "
                     "64 an instance may nest; trying again in "),
      1u);
  EXPECT_FALSE(fs::exists(file("WinterEnvironment")));
  // One that reached the folder some other way is refused when the scenery is placed.
  { std::ofstream(file("WinterEnvironment"), std::ios::binary) << winter; }
  s.component->ShowEnv();
  EXPECT_EQ(engine::log().count("cannot load the Winter bundle: " + file("WinterEnvironment") +
                                ": asset \"CombinedEnvironment\": object 64 lies 65 levels deep, more than "
                                "the 64 an instance may nest"),
            1u);
  EXPECT_EQ(world().find_object("CombinedEnvironment"), nullptr);
}

TEST_F(Downloads, ShowEnvPlacesOneMoreSceneryEachCall) {
  prefs::set_int("userRegister", 1);
  auto s = winter_screen();
  s.component->ShowEnv();  // nothing stored yet
  EXPECT_EQ(engine::log().count("cannot load the Winter bundle: " + file("WinterEnvironment") +
                                ": No such file or directory"),
            1u);
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1; }));
  auto count = [&] {
    int n = 0;
    for (const auto& o : world().objects()) n += o->name() == "CombinedEnvironment" && !o->being_destroyed();
    return n;
  };
  s.component->ShowEnv();
  s.component->ShowEnv();
  frames(1);
  EXPECT_EQ(count(), 2);
  EXPECT_TRUE(s.component->MyLoadedAssetBundle);
  // The race scene's hook places it when the scene starts.
  world().build([&] { scenes::build_environment_scenery(world(), false); });
  frames(1);
  EXPECT_EQ(count(), 3);
  // The download object survived into whatever scene comes next.
  EXPECT_EQ(s.component->object().scene_id(), -1);
}

// The Winter and Desert race scenes as the game builds them, after the downloads.
class EnvironmentRaces : public Downloads {
 protected:
  void SetUp() override {
    Downloads::SetUp();
    scenes::add_build_list(world().scenes());
    prefs::set_int("userRegister", 1);
  }
  void download_both() {
    winter_screen();
    world().build([&] { scenes::build_desert_download(world()); });
    ASSERT_TRUE(until([] { return prefs::get_int("Envv") == 1 && prefs::get_int("EnvvDesert") == 1; }));
  }
  void enter(const char* scene) {
    world().load_scene(scene);
    frames(2);
    ASSERT_EQ(world().active_scene_name(), scene);
  }
  std::vector<engine::SceneObject*> placed(const std::string& asset) {
    std::vector<engine::SceneObject*> out;
    for (const auto& o : world().objects())
      if (o->name() == asset && !o->being_destroyed()) out.push_back(o.get());
    return out;
  }
};

struct Environment {
  const char* scene;
  const char* asset;
  std::size_t rocks;  // as the fixture's bundles carry them
};
const Environment kEnvironments[] = {{"SampleScene", "CombinedEnvironment", 3},
                                     {"DesertEnv", "Desert Environment", 2}};

TEST_F(EnvironmentRaces, EachRaceShowsItsDownloadedSceneryOnTheSceneryLayer) {
  download_both();
  for (const auto& e : kEnvironments) {
    SCOPED_TRACE(e.scene);
    enter(e.scene);
    auto roots = placed(e.asset);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->parent(), nullptr);
    EXPECT_EQ(roots[0]->scene_id(), world().find_component<GameManager>()->object().scene_id())
        << "it goes with the race scene";
    ASSERT_EQ(roots[0]->children().size(), e.rocks);
    for (auto* rock : roots[0]->children()) {
      auto* r = rock->get_component<render::MeshRenderer>();
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->layer, scenes::kSceneryLayer) << "the minimap leaves it out";
    }
  }
  EXPECT_TRUE(placed("CombinedEnvironment").empty()) << "the winter scenery left with its scene";
}

TEST_F(EnvironmentRaces, ARaceStartedInANewProcessPlacesTheStoredScenery) {
  download_both();
  reset_world();
  world().device().persistent_data_path = data.str();
  scenes::add_build_list(world().scenes());
  LoadAssetBundle::instance.reset();
  LoadAssetBundleDesert::instance.reset();
  for (const auto& e : kEnvironments) {
    SCOPED_TRACE(e.scene);
    enter(e.scene);
    EXPECT_EQ(placed(e.asset).size(), 1u);
  }
  EXPECT_EQ(winter_gets, 1) << "the stored file is used, not fetched again";
}

TEST_F(EnvironmentRaces, AnUnreadableStoredBundleLogsOneLineAndTheRaceRunsWithoutIt) {
  download_both();
  { std::ofstream(file("WinterEnvironment"), std::ios::trunc) << "not a bundle"; }
  std::string error;
  ASSERT_FALSE(bundles::read_bundle_file(file("WinterEnvironment"), &error));
  enter("SampleScene");
  EXPECT_TRUE(placed("CombinedEnvironment").empty());
  EXPECT_EQ(engine::log().count("cannot load the Winter bundle: " + error), 1u);
  EXPECT_EQ(engine::log().recent_from("ShowEnv").size(), 1u);
  EXPECT_NE(world().find_component<GameManager>(), nullptr) << "the race itself is there";
}

}  // namespace
