// The cross-promotion: the list, its copy on the device, the pictures and the popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "game/online/CrossPromoPrefab.h"
#include "game/online/EventSystem.h"
#include "game/online/FileLoader.h"
#include "game/online/GernalFuntions.h"
#include "game/online/redirection_list.h"
#include "platform/anim/animator.h"
#include "platform/bundles/bundle.h"
#include "platform/net/links.h"
#include "platform/net/picture.h"
#include "platform/net/url.h"
#include "platform/prefs/store.h"
#include "platform/ui/ratio_fitter.h"
#include "scenes/online_pieces.h"
#include "tests/online/online_fixture.h"

namespace {

namespace fs = std::filesystem;

// Encodes a picture of one flat colour, with four RGBA bytes per pixel. Tests tell pictures apart
// by their size, so the dimensions are what matters.
std::string png(int w, int h) {
  net::Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<std::size_t>(w * h * 4), 200);
  return *net::encode_png(p);
}

// The local server plays both remote parts: it hands out the list text and the pictures the list
// names. A test sets the list, calls load() to run one whole sequence, then looks at three
// results: the files on the device, the requests the server recorded, and the static state in
// GernalFuntions that the popup reads.
class Promo : public testing_support::OnlineTest {
 protected:
  void SetUp() override {
    server.server.Get(R"(/RedirectionFiles/(.*))",
                      [this](const httplib::Request& req, httplib::Response& res) {
                        server.record(req);
                        // Handlers run on the server's thread while the test may be calling
                        // set_list(), so both sides take m before touching list and list_status.
                        std::lock_guard<std::mutex> lock(m);
                        if (list_status != 200) {
                          res.status = list_status;
                          return;
                        }
                        res.set_content(list, "text/plain");
                      });
    server.server.Get(R"(/images/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      server.record(req);
      std::string name = req.matches[1];
      if (name == "broken.png") {
        // The bytes begin with the PNG signature but hold no image, so the download succeeds and
        // only decoding can fail.
        res.set_content("\x89PNG\r\n\x1a\nthis is not a picture", "image/png");
        return;
      }
      if (name == "missing.png") {
        res.status = 404;
        return;
      }
      // wide.jpg is answered with PNG bytes, 400 by 100, so its format has to be found from the
      // content, not the name. Its 4:1 shape sets it apart from the 16:9 of the others.
      res.set_content(name == "wide.jpg" ? png(400, 100) : png(160, 90), "image/png");
    });
    // A plain component is enough: it only has to carry the loader's routines.
    host = &world().create_object("Host").add_component<engine::Component>();
  }
  void set_list(std::string text, int status = 200) {
    std::lock_guard<std::mutex> lock(m);
    list = std::move(text);
    list_status = status;
  }
  // One load sequence, as a trigger runs it, to its end.
  void load() {
    // The sequence runs as routines on host, so none left running means it has ended. A failed
    // ASSERT here returns from load() only, and the calling test goes on.
    FileLoader::start_for(*host);
    ASSERT_TRUE(until([&] { return host->running_routines() == 0; }));
    // One more frame lets the loader's removal from the host take effect.
    frames(1);
  }
  std::string picture(const std::string& name) { return FileLoader::pictures_folder(world()) + "/" + name; }
  // Every file in the data folder but the pictures' own folder, by name, with its bytes.
  std::map<std::string, std::string> files_beside_the_pictures() {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(data.path()))
      if (e.path().filename() != "promo_pictures")
        out[e.path().filename().string()] = read(e.path().string());
    return out;
  }
  int picture_gets() {
    int n = 0;
    // rfind with position 0 tests for a prefix, and the resulting true or false is added as 1 or
    // 0.
    for (const auto& s : server.seen()) n += s.rfind("GET /images/", 0) == 0;
    return n;
  }

  engine::Component* host = nullptr;
  std::mutex m;
  std::string list;
  int list_status = 200;
  // The spaces and the newline around the text are deliberate: the stored copy must be the trimmed
  // list plus a single newline.
  const std::string three =
      "  Drift King,com.game.drift,drift.png|Bus Run,com.game.bus,bus.png|Sky Jump,com.game.sky,sky.png \n";
};

TEST_F(Promo, FirstLoadKeepsTheListAndEveryPictureThenPermitsThePopup) {
  set_list(three);
  load();
  EXPECT_EQ(server.count("GET /RedirectionFiles/com.test.racer.txt"), 1);
  EXPECT_EQ(read(FileLoader::list_copy_path(world())), net::trim(three) + "\n");
  for (const char* name : {"drift.png", "bus.png", "sky.png"}) {
    auto stored = net::decode_picture(read(picture(name)));
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(stored->width, 160);
  }
  EXPECT_EQ(GernalFuntions::ListReadyForPromote.size(), 3u);
  ASSERT_TRUE(GernalFuntions::ReadyForRedirection);
  EXPECT_EQ(*GernalFuntions::ReadyForRedirection, GernalFuntions::ListReadyForPromote.front());
  EXPECT_TRUE(GernalFuntions::PopupPermission);
  // The loader goes once its sequence has ended.
  EXPECT_EQ(host->object().get_component<FileLoader>(), nullptr);

  // The same list again: nothing is downloaded again, a new choice is made.
  GernalFuntions::PopupPermission = false;
  // The permission was cleared first, so finding it true shows that this second load granted it.
  // The request count stays at the first load's three.
  load();
  EXPECT_EQ(picture_gets(), 3);
  EXPECT_TRUE(GernalFuntions::PopupPermission);
}

TEST_F(Promo, AListWithSlashNNeverMatchesItsCopySoPicturesComeAgain) {
  // The copy is stored without the characters /n, as "Alfa,com.a,...", so it differs from the
  // served text on each load. Two pictures over two loads make four requests.
  set_list("Al/nfa,com.a,a.png|B,com.b,b.png");
  load();
  load();
  EXPECT_EQ(picture_gets(), 4);
}

// Entries are split at | and must have exactly three comma-separated fields. A link field that is
// already a web address is kept, and any other is treated as an id and put into the store address.
// Picture names may have 64 characters: 60 letters plus .png pass, 61 do not. The extension may be
// in either case, while a leading dot or dash, two dots in a row, a slash, a backslash, a space or
// a percent sign rules the name out.
TEST_F(Promo, EntriesOfAnotherShapeOrWithAnUnsafePictureNameAreSkipped) {
  const std::string base = "http://img/";
  struct Case {
    std::string text;
    std::vector<std::string> names;
    std::vector<std::string> links;
  } cases[] = {
      {"Solo,https://store.example/solo,solo.png", {"Solo"}, {"https://store.example/solo"}},
      {"A,com.a,a.png|B,com.b", {"A"}, {"http://store/store/apps/details?id=com.a"}},
      {"A,com.a,a.png,extra|B,com.b,b.png", {"B"}, {"http://store/store/apps/details?id=com.b"}},
      {"no separators at all", {}, {}},
      {"A|B|C", {}, {}},
      {"A,x,../../etc/passwd|B,y,..|C,z,.|D,w,a/b.png|E,v,ok-name_1.PNG|F,u,f.JPeg",
       {"E", "F"},
       {"http://store/store/apps/details?id=v", "http://store/store/apps/details?id=u"}},
      {"A,x," + std::string(61, 'n') + ".png|B,y," + std::string(60, 'n') + ".png",
       {"B"},
       {"http://store/store/apps/details?id=y"}},
      {"A,x,a\\b.png|B,y,b c.png|C,z,%2e%2e|D,w,..png|E,v,.hidden.png|F,u,-x.png|G,t,a..b.png", {}, {}},
      // Names of what the game keeps beside the pictures, and names that are no picture's.
      {"A,x,prefs.db|B,y,prefs.db-wal|C,z,WinterEnvironment|D,w,DesertEnvironment|E,v,"
       "WinterEnvironment.a1B2c3|F,u,picture|G,t,picture.gif|H,s,.png",
       {},
       {}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    auto entries = online::parse_redirection_list(c.text, base, "http://store/");
    std::vector<std::string> names, links;
    for (const auto& e : entries) {
      names.push_back(e.gameName);
      links.push_back(e.storeLink);
      // The list supplies only the last part of a picture's address, so it cannot send the
      // download to another host.
      EXPECT_EQ(e.imageUrls.rfind(base, 0), 0u);
    }
    EXPECT_EQ(names, c.names) << c.text;
    EXPECT_EQ(links, c.links) << c.text;
  }
  // The result depends on taking out /r before /n: //rnd becomes /nd and then d. In the other
  // order /nd would be left at the end.
  EXPECT_EQ(online::cached_form("  a/rb/nc//rnd \n"), "abcd");
}

// A hostile list names the store, its journal and the bundles as pictures. The pictures are
// fetched only when the list changes, so the list changes here.
TEST_F(Promo, AListNamingTheGamesOwnFilesLeavesTheSaveAndTheBundlesAlone) {
  // The store stays open through both loads, which keeps its journal file in the folder for the
  // comparison.
  auto save = prefs::Store::open(data.path() / "prefs.db");
  save->set_int("coin", 4321);
  // The smallest bundle that can be recognised when read back: one named prefab with a single
  // node.
  bundles::Prefab scenery;
  scenery.name = "CombinedEnvironment";
  scenery.nodes.push_back(bundles::Node{.name = "Root"});
  bundles::Bundle bundle;
  bundle.assets.push_back(scenery);
  const std::string bundle_bytes = bundles::write_bundle(bundle);
  for (const char* name : {"WinterEnvironment", "DesertEnvironment"}) {
    std::ofstream(file(name), std::ios::binary) << bundle_bytes;
  }
  set_list("Drift King,com.game.drift,drift.png");
  load();
  ASSERT_TRUE(fs::exists(picture("drift.png")));
  // Taken after a first ordinary load, so whatever such a load leaves in this folder is part of
  // the baseline.
  const auto before = files_beside_the_pictures();
  ASSERT_TRUE(before.count("prefs.db-wal"));  // the open store's journal

  set_list(
      "Drift King,com.game.drift,drift.png|Save,com.x,prefs.db|Journal,com.x,prefs.db-wal|"
      "Winter,com.x,WinterEnvironment|Desert,com.x,DesertEnvironment|Up,com.x,..%2Fprefs.db|"
      "Bus Run,com.game.bus,bus.png");
  load();
  EXPECT_EQ(files_beside_the_pictures(), before);
  // No request at all means the names were refused before downloading, not merely when writing.
  for (const char* name : {"prefs.db", "prefs.db-wal", "WinterEnvironment", "DesertEnvironment"})
    EXPECT_EQ(server.count(std::string("GET /images/") + name), 0) << name;
  EXPECT_TRUE(fs::exists(picture("bus.png")));
  EXPECT_EQ(server.count("GET /images/drift.png"), 2);  // the list changed: fetched again

  // The store is closed before it is opened again, so the value below is read back from the files.
  save.reset();
  save = prefs::Store::open(data.path() / "prefs.db");
  EXPECT_EQ(save->get_int("coin"), 4321);
  auto reread = bundles::read_bundle_file(file("WinterEnvironment"));
  EXPECT_TRUE(reread && reread->find("CombinedEnvironment"));
}

TEST_F(Promo, ALoadRemovesPicturesAKilledRunLeftHalfWritten) {
  // The folder has to be made here because no load has run yet.
  fs::create_directories(FileLoader::pictures_folder(world()));
  for (const char* name : {"drift.png.Ab12Cd", "notes.txt.Ab12Cd"}) std::ofstream(picture(name)) << "half";
  set_list(three);
  load();
  EXPECT_FALSE(fs::exists(picture("drift.png.Ab12Cd")));
  // A leftover is recognised by a picture name followed by a dot and a suffix. Without the suffix
  // notes.txt is no picture's name, so this file is kept.
  EXPECT_TRUE(fs::exists(picture("notes.txt.Ab12Cd")));
  EXPECT_TRUE(fs::exists(picture("drift.png")));
}

TEST_F(Promo, APictureWhereAnOlderVersionKeptItIsReadThereButNeverWritten) {
  const std::string old_picture = png(20, 10);
  std::ofstream(file("wide.jpg"), std::ios::binary) << old_picture;
  // This local hides the fixture's list; set_list() below still assigns the member that the server
  // reads.
  const std::string list = "Wide,https://store.example/wide,wide.jpg";
  // Written in the form a load stores, trimmed with one newline, so that the next load finds the
  // list unchanged.
  std::ofstream(FileLoader::list_copy_path(world()), std::ios::binary) << list << "\n";
  set_list(list);
  load();  // the same list as the copy: the picture is present, so nothing is fetched
  EXPECT_EQ(picture_gets(), 0);
  EXPECT_TRUE(GernalFuntions::PopupPermission);
  auto sprite = FileLoader::LoadSprite(world(), "wide.jpg");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->file, file("wide.jpg"));
  EXPECT_EQ(sprite->width, 20);

  set_list(list + "|Bus Run,com.game.bus,bus.png");
  load();
  // The changed list makes both pictures come down again, although wide.jpg was already present in
  // the old place.
  EXPECT_EQ(picture_gets(), 2);
  EXPECT_TRUE(read(file("wide.jpg")) == old_picture);
  EXPECT_FALSE(fs::exists(file("bus.png")));
  sprite = FileLoader::LoadSprite(world(), "wide.jpg");
  ASSERT_TRUE(sprite);
  // The pictures' folder is searched before the old place: width 400 is the new download, 20 was
  // the old file.
  EXPECT_EQ(sprite->file, picture("wide.jpg"));
  EXPECT_EQ(sprite->width, 400);
}

// There are three stages: no network and no copy, a good load that stores the copy, then a failing
// server with that copy to fall back on. Only the first logs "oops", so the count is still 1 at
// the end.
TEST_F(Promo, WithoutNetworkTheCopyServesAndWithoutACopyItIsOops) {
  world().device().network_reachable = false;
  load();
  EXPECT_EQ(engine::log().count("oops"), 1u);
  EXPECT_FALSE(GernalFuntions::PopupPermission);
  EXPECT_FALSE(GernalFuntions::ReadyForRedirection);

  world().device().network_reachable = true;
  set_list(three);
  load();
  // Cleared so that the permission checked below can come only from the load that used the copy.
  GernalFuntions::PopupPermission = false;
  set_list("", 500);
  load();  // the server fails: the copy and the stored pictures are used
  EXPECT_EQ(GernalFuntions::ListReadyForPromote.size(), 3u);
  EXPECT_TRUE(GernalFuntions::PopupPermission);
  EXPECT_EQ(engine::log().count("oops"), 1u);
}

TEST_F(Promo, ABrokenPictureIsNotStoredAndAMissingChosenOneGivesNoPermission) {
  // Each failure leaves a line naming the picture and the reason.
  auto logged = [](const std::string& a, const std::string& b) {
    // Both texts must stand in the same line, so two unrelated messages cannot satisfy the check.
    for (const auto& line : engine::log().recent())
      if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
  };
  // A list of one entry makes the choice certain, so the permission depends on this picture alone.
  set_list("Only,https://store.example/only,missing.png");
  load();
  EXPECT_FALSE(GernalFuntions::PopupPermission);
  EXPECT_TRUE(logged(server.url("/images/missing.png") + " was not downloaded", "HTTP 404"));
  set_list("Only,https://store.example/only,broken.png");
  load();
  EXPECT_FALSE(fs::exists(picture("broken.png")));
  EXPECT_TRUE(logged(server.url("/images/broken.png"), "cannot be read"));
  // The download itself worked: the popup is permitted and will show an empty picture.
  EXPECT_TRUE(GernalFuntions::PopupPermission);
  EXPECT_TRUE(GernalFuntions::RequestUpdate == false);
}

TEST_F(Promo, RequestedUpdateStopsEveryTrigger) {
  GernalFuntions::RequestUpdate = true;
  set_list(three);
  // Called directly instead of through load(), because what matters is that no request goes out.
  FileLoader::start_for(*host);
  frames(5);
  EXPECT_TRUE(server.seen().empty());
}

class Popup : public Promo {
 protected:
  // The popup is built from the chosen entry already in GernalFuntions, so a test sets that up
  // first. The extra frame lets its components start before they are examined.
  engine::SceneObject& open() {
    engine::SceneObject* made = nullptr;
    world().build([&] { made = &scenes::build_cross_promo_popup(world()); });
    frames(1);
    return *made;
  }
};

TEST_F(Popup, ShowsTheChosenPictureAndStopsTheGameUntilClosed) {
  set_list("Wide,https://store.example/wide,wide.jpg");
  load();
  world().build([&] { scenes::canvas(world(), "Menu", 7); });
  world().set_time_scale(0.5);
  auto& popup = open();
  auto* c = popup.get_component<CrossPromoPrefab>();
  EXPECT_EQ(world().time_scale(), 0);
  EXPECT_FLOAT_EQ(c->oldTimeScale, 0.5f);
  EXPECT_EQ(popup.get_component<ui::Canvas>()->sortingOrder,
            101);  // above every canvas, its own 100 included
  EXPECT_EQ(c->promoImage->sprite, picture("wide.jpg"));
  // The ratio comes from the stored picture: 400 / 100 = 4.
  EXPECT_FLOAT_EQ(c->promoImage->object().get_component<ui::RatioFitter>()->aspectRatio, 4.0f);
  EXPECT_TRUE(world().find_component<EventSystem>());

  c->OpenURL();
  EXPECT_EQ(net::links(world()).opened(), std::vector<std::string>{"https://store.example/wide"});
  EXPECT_TRUE(c->clicked);
  // Following the link also closes the popup: the earlier scale of 0.5 returns at once, while the
  // object stays until its closing animation has had time to play.
  EXPECT_EQ(world().time_scale(), 0.5);
  EXPECT_EQ(popup.get_component<anim::Animator>()->trigger_count("Close"), 1);
  wait(0.7);
  EXPECT_EQ(world().find_object("CrossPromo"), nullptr);
}

TEST_F(Popup, ClosingGivesBackAStoppedTimeScaleAndStillGoesAway) {
  set_list("Gone,https://store.example/gone,missing.png");
  // The choice is set by hand and load() is never called, so the picture is missing from the
  // device.
  GernalFuntions::ReadyForRedirection =
      PromoFile{"Gone", "https://store.example/gone", server.url("/images/missing.png")};
  world().set_time_scale(0);
  auto& popup = open();
  auto* c = popup.get_component<CrossPromoPrefab>();
  EXPECT_EQ(c->promoImage->sprite, "");  // no picture on the device
  // Without a picture to measure, the popup uses 16:9.
  EXPECT_FLOAT_EQ(c->promoImage->object().get_component<ui::RatioFitter>()->aspectRatio, 16.0f / 9.0f);
  c->ClosePopup();
  // The scale found on opening was already 0, and that is what is given back, not 1.
  EXPECT_EQ(world().time_scale(), 0);
  wait(0.7);  // real time: game time stands still
  EXPECT_EQ(world().find_object("CrossPromo"), nullptr);
}

TEST_F(Popup, APopupTakenAwayWithItsSceneDoesNotLeaveTheGameStopped) {
  GernalFuntions::ReadyForRedirection.reset();
  auto& popup = open();
  EXPECT_EQ(world().time_scale(), 0);
  popup.get_component<CrossPromoPrefab>()->OpenURL();  // nothing chosen: nothing happens
  EXPECT_TRUE(net::links(world()).opened().empty());
  // Destroying the object skips ClosePopup(), so the popup has to restore the scale as it is taken
  // away. The frame that follows lets the destruction take effect.
  world().destroy(popup);
  frames(1);
  EXPECT_EQ(world().time_scale(), 1);
}

}  // namespace
