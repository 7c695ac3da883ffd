// The ad manager against the sandbox networks: its set-up and the three things that stop it,
// the fall-through chains of its interstitial and rewarded calls, what rewards pay, the
// offline guard with its panel and TryAgain.
#include <string>
#include <vector>

#include "game/classic_menu/Main_menu.h"
#include "game/garage/CanvasManager.h"
#include "game/garage/SoundManager.h"
#include "game/online/FileLoader.h"
#include "game/online/LoadAssetBundle.h"
#include "game/online/LoadAssetBundleDesert.h"
#include "game/race/UIManager.h"
#include "platform/engine/log.h"
#include "scenes/build_list.h"
#include "tests/ads/ads_fixture.h"

namespace {

using ads::Network;

// Helpers for emptying one link of a fallback chain while the rest stays loaded. Each turns the
// primary network's fill off only for as long as it needs, so later requests succeed again.
class AdManager : public ads_testing::AdsTest {
 protected:
  // The primary network finds nothing for one slot: it is asked again and stays not loaded.
  void empty_slot(void (AdsManagerNew::*request)()) {
    // Fill goes off for the whole network, but only the slot requested here asks meanwhile; the
    // others keep the adverts they already loaded.
    sandbox().settings(Network::primary).fill = false;
    (manager().*request)();
    // This frame lets the request be answered while fill is still off. Restoring fill first could
    // let the slot load after all.
    frames(1);
    sandbox().settings(Network::primary).fill = true;
  }
  // Drops the manager's reference and requests nothing, so the rewarded chain finds no rewarded
  // interstitial and moves on to its next link.
  void no_rewarded_interstitial() {
    sandbox().settings(Network::primary).fill = false;
    manager().rewardedInterstitialAd.reset();
    sandbox().settings(Network::primary).fill = true;
  }
  // Counts the FileLoader components on the manager's own object; a started cross-promotion load
  // adds one.
  std::size_t loaders() { return manager().object().get_components<FileLoader>().size(); }
};

TEST_F(AdManager, SetUpPublishesItselfAndRequestsEveryAdInOrder) {
  auto& m = enter(1);
  EXPECT_EQ(AdsManagerNew::instance.get(), &m);
  EXPECT_TRUE(secondary().isInitialized());
  EXPECT_EQ(secondary().gameId(), "sandbox-secondary-game");
  const std::vector<std::string> order = {
      "primary rewarded interstitial (sandbox-primary/rewarded-interstitial) loaded",
      "primary banner (sandbox-primary/banner) loaded",
      "primary interstitial (sandbox-primary/interstitial) loaded",
      "primary rewarded (sandbox-primary/rewarded) loaded",
  };
  // Neighbouring equal lines are folded into one, because the three rewarded slots log the same
  // text. Without that, the comparison would depend on how often a line repeats and not just on
  // the order.
  std::vector<std::string> seen;
  for (const auto& line : engine::log().recent_from("ads"))
    if (line.rfind("primary", 0) == 0 && (seen.empty() || seen.back() != line)) seen.push_back(line);
  ASSERT_GE(seen.size(), order.size());
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4), order);
  // The folding above hides how many rewarded slots loaded, so the unfolded log is counted: one
  // line for each of the three.
  EXPECT_EQ(engine::log().count("primary rewarded (sandbox-primary/rewarded) loaded"), 3u);
  for (auto* slot : {&m.rewardedAd, &m.rewardedAd1, &m.rewardedAd2}) EXPECT_TRUE((*slot)->IsLoaded());
  EXPECT_TRUE(m.interstitial->IsLoaded());
  ASSERT_TRUE(m.rewardedInterstitialAd);
  EXPECT_TRUE(m.bannerView->visible()) << "the banner shows at the end of the set-up";
}

// Each row starts from a new world and changes one condition. The rows show that NoAds stops the
// set-up at 1 but not at 2, while removeads stops it at 2 and at -1 alike.
TEST_F(AdManager, SetUpStopsOfflineWithAdvertsSwitchedOffOrBought) {
  struct Case {
    const char* what;
    const char* key;
    int value;
    bool online;
    bool sets_up;
  };
  const Case cases[] = {
      {"offline", nullptr, 0, false, false},
      {"NoAds 1", "NoAds", 1, true, false},
      {"NoAds 2 is not the switch", "NoAds", 2, true, true},
      {"removeads bought", "removeads", 2, true, false},
      {"removeads any other value", "removeads", -1, true, false},
  };
  for (const auto& c : cases) {
    reset_world();
    prepare(world());
    // Both keys are cleared so that a row sees only the value it sets itself, not one left by the
    // row before.
    prefs::delete_key("NoAds");
    prefs::delete_key("removeads");
    if (c.key) prefs::set_int(c.key, c.value);
    world().device().network_reachable = c.online;
    auto& m = enter(2);
    EXPECT_EQ(AdsManagerNew::instance.get(), &m) << c.what;
    EXPECT_EQ(m.bannerView != nullptr, c.sets_up) << c.what;
    EXPECT_EQ(m.interstitial != nullptr, c.sets_up) << c.what;
    EXPECT_EQ(m.rewardedAd != nullptr, c.sets_up) << c.what;
    EXPECT_EQ(secondary().isInitialized(), c.sets_up) << c.what;
    if (c.sets_up) continue;
    // The network and the secondary video are made available now, so the silence that follows
    // comes from the skipped set-up and not from a missing connection or an uninitialized network.
    world().device().network_reachable = true;
    secondary().Initialize("set up by someone else");  // still, no fallback shows anything
    frames(2);
    m.ShowIntersialOrvex();
    m.Rewarded2xDriftPoint();
    m.Rewarded2xLevelComplete();
    m.ShowBanner();
    m.Hide();
    EXPECT_EQ(showing(), nullptr) << c.what;
    EXPECT_EQ(loaders(), 0u) << c.what << ": no cross-promotion either";
    EXPECT_EQ(world().find_object("Banner"), nullptr) << c.what;
    // Clears the published manager before the next row replaces the world it belongs to.
    AdsManagerNew::instance.reset();
  }
}

// The 1000 coins are paid by reward2x itself. No advert can show with removeads set, so the 500
// for a watched advert never joins them.
TEST_F(AdManager, ACallerStillPaysItsOwnBonusWhenNothingCanBeShown) {
  prefs::set_int("removeads", 2);
  enter(2);
  auto& ui = world().create_object("UI").add_component<UIManager>();
  ui.reward2x();
  EXPECT_EQ(showing(), nullptr);
  EXPECT_EQ(coin(), 1000);
}

TEST_F(AdManager, InterstitialIsShownAndReplacedAfterItCloses) {
  auto& m = enter(1);
  // Handle taken before the show. A different one after closing proves that a new advert was
  // requested and the used one was not kept.
  auto first = m.interstitial;
  m.ShowIntersialOrvex();
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->format, "interstitial");
  close();
  EXPECT_NE(m.interstitial, first);
  frames(1);
  EXPECT_TRUE(m.interstitial->IsLoaded());
}

// Walks the chain one link at a time: the primary network is emptied first, so the secondary video
// shows; then the secondary is emptied too, which leaves only the cross-promotion.
TEST_F(AdManager, InterstitialFallsBackToTheSecondaryNetworkThenToTheCrossPromotion) {
  auto& m = enter(1);
  sandbox().settings(Network::primary).fill = false;
  m.RequestInter();  // keeps failing and asking again, as it should
  frames(3);
  ASSERT_FALSE(m.interstitial->IsLoaded());
  m.ShowIntersialOrvex();
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->network, Network::secondary);
  EXPECT_EQ(showing()->id, "video");
  close();

  sandbox().set_fill(Network::secondary, false);
  EXPECT_EQ(loaders(), 0u);
  m.ShowIntersialOrvex();
  EXPECT_EQ(showing(), nullptr);
  EXPECT_EQ(loaders(), 1u) << "a cross-promotion load sequence starts";
  GernalFuntions::RequestUpdate = true;
  m.ShowIntersialOrvex();
  EXPECT_EQ(loaders(), 1u) << "not while an update was requested";
  // The flag is shared by the whole process, so it is put back for the tests that follow.
  GernalFuntions::RequestUpdate = false;
}

// NoAds is set only after the interstitial has loaded, so the switch has to be read at the time of
// showing and not just during set-up.
TEST_F(AdManager, NoAdsSwitchesInterstitialsOffEvenAfterSetUp) {
  auto& m = enter(1);
  prefs::set_int("NoAds", 1);
  m.ShowIntersialOrvex();
  EXPECT_EQ(showing(), nullptr);
  EXPECT_EQ(loaders(), 0u);
}

// A redirect that finds no menu to take a popup from must not use up the permission, or a later
// popup would be lost.
TEST_F(AdManager, WithoutAClassicMenuThePopupPermissionIsKept) {
  auto& m = enter(1);
  sandbox().set_fill(Network::primary, false);
  sandbox().set_fill(Network::secondary, false);
  m.RequestInter();
  frames(1);
  GernalFuntions::PopupPermission = true;
  m.Redirect();
  EXPECT_TRUE(GernalFuntions::PopupPermission);
}

// The classic menu's popup template, where the classic menu publishes one.
template <class Menu>
bool popup_from_menu_template(AdManager& t, engine::World& w, AdsManagerNew& m) {
  // Checked at compile time: a Menu without a static instance or a crosspromo__ member takes the
  // other branch, and the test is skipped instead of failing to build. This works only because
  // Menu is a template parameter.
  if constexpr (requires {
                  Menu::instance;
                  Menu::instance.get()->crosspromo__;
                }) {
    auto& holder = w.create_object("Classic Menu");
    holder.set_active(false);  // only its template is wanted here
    auto& menu = holder.add_component<Menu>();
    menu.crosspromo__.name = "Popup";
    menu.crosspromo__.make = [](engine::World& x) -> engine::SceneObject& {
      return x.create_object("Popup");
    };
    // Published by hand, because the menu sits on a switched-off object.
    Menu::instance = &menu;
    GernalFuntions::PopupPermission = true;
    m.Redirect();
    EXPECT_FALSE(GernalFuntions::PopupPermission) << "one permission, one popup";
    // The permission is already spent, so this second redirect must add nothing; the count below
    // stays at 1.
    m.Redirect();
    int popups = 0;
    for (const auto& o : w.objects()) popups += o->name() == "Popup";
    EXPECT_EQ(popups, 1);
    // The pointer is static and would otherwise carry this test's menu into the next one.
    Menu::instance.reset();
    (void)t;
    return true;
  } else {
    return false;
  }
}

TEST_F(AdManager, PopupComesFromThePublishedClassicMenusTemplateOncePerPermission) {
  auto& m = enter(1);
  if (!popup_from_menu_template<Main_menu>(*this, world(), m)) GTEST_SKIP() << "no classic menu template yet";
}

// Follows both payments from a balance of 200: reward2x adds 1000 at once, making 1200, and
// watching the advert to its end adds 500, making 1700.
TEST_F(AdManager, WatchedRewardedSlotPaysFiveHundredOnTopOfTheCallersBonus) {
  auto& m = enter(1);
  prefs::set_int("coin", 200);
  auto& ui = world().create_object("UI").add_component<UIManager>();
  ui.reward2x();  // the result panel's double reward: 1000 at once, whatever the advert does
  EXPECT_EQ(coin(), 1200);
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->format, "rewarded");
  auto shown = m.rewardedAd;
  watch();
  EXPECT_EQ(coin(), 1700);
  EXPECT_NE(m.rewardedAd, shown) << "the slot is asked for again";
  frames(1);
  EXPECT_TRUE(m.rewardedAd->IsLoaded());
}

// Calls the manager directly, without UIManager and its own 1000, so any coin here would have to
// come from the advert.
TEST_F(AdManager, ClosingARewardedAdvertEarlyPaysNothingAndReloadsTheSlot) {
  auto& m = enter(1);
  m.Rewarded2xDriftPoint();
  auto shown = m.rewardedAd;
  close();
  EXPECT_EQ(coin(), 0);
  EXPECT_NE(m.rewardedAd, shown);
}

TEST_F(AdManager, RewardedFallsBackToTheRewardedInterstitialShownAgainAndAgain) {
  auto& m = enter(1);
  empty_slot(&AdsManagerNew::RequestRewarded);
  ASSERT_FALSE(m.rewardedAd->IsLoaded());
  auto ri = m.rewardedInterstitialAd;
  // Each round pays another 500, so the balance is 500 after the first and 1000 after the second.
  for (int i = 1; i <= 2; ++i) {
    m.Rewarded2xDriftPoint();
    ASSERT_NE(showing(), nullptr);
    EXPECT_EQ(showing()->format, "rewarded interstitial");
    watch();
    EXPECT_EQ(coin(), 500 * i);
  }
  // Unlike the rewarded and interstitial slots, this advert is not replaced after a show: the same
  // handle serves both rounds.
  EXPECT_EQ(m.rewardedInterstitialAd, ri);
  EXPECT_EQ(ri->shows(), 2);
}

// The first two links are emptied, the rewarded slot by a failed request and the rewarded
// interstitial by dropping it, so only the secondary video remains. Watching it leaves the balance
// at 0.
TEST_F(AdManager, RewardedFallsBackToTheSecondaryVideoWhichPaysNothingHere) {
  auto& m = enter(1);
  empty_slot(&AdsManagerNew::RequestRewarded);
  no_rewarded_interstitial();
  m.Rewarded2xDriftPoint();
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->network, Network::secondary);
  EXPECT_EQ(showing()->id, "rewardedVideo");
  watch();
  EXPECT_EQ(coin(), 0);

  sandbox().set_fill(Network::secondary, false);
  m.Rewarded2xDriftPoint();
  EXPECT_EQ(showing(), nullptr) << "the end of the chain shows nothing";
  EXPECT_EQ(m.rewarded_requests, 2);
}

TEST_F(AdManager, LevelCompleteAndFailedSlotsHaveNoFallback) {
  auto& m = enter(1);
  m.Rewarded2xLevelComplete();
  ASSERT_NE(showing(), nullptr);
  watch();
  m.Rewarded2xlevelFailed();
  ASSERT_NE(showing(), nullptr);
  watch();
  // Two watched adverts at 500 each, one from either slot.
  EXPECT_EQ(coin(), 1000);

  // Only these two slots are emptied. The adverts that the drift-point call would fall back to are
  // still there, so showing nothing proves that these calls do not use them.
  empty_slot(&AdsManagerNew::RequestRewarded1);
  empty_slot(&AdsManagerNew::RequestRewarded2);
  m.Rewarded2xLevelComplete();
  m.Rewarded2xlevelFailed();
  EXPECT_EQ(showing(), nullptr) << "with the rewarded interstitial and the secondary video ready";
}

// The native and plain calls act on the same Banner object, so either pair can undo the other.
// Both kinds of hiding add to hide_requests, hence 2.
TEST_F(AdManager, HideAndShowTheBanner) {
  auto& m = enter(2);
  auto* banner = world().find_object("Banner");
  ASSERT_NE(banner, nullptr);
  m.Hide();
  EXPECT_FALSE(banner->active_self());
  m.ShowNativeBanner();
  EXPECT_TRUE(banner->active_self());
  m.HideNative();
  EXPECT_FALSE(banner->active_self());
  m.ShowBanner();
  EXPECT_TRUE(banner->active_self());
  EXPECT_EQ(m.hide_requests, 2);
}

TEST_F(AdManager, OfflineOutsideTheFirstSceneShowsThePanelThenStopsTime) {
  world().device().network_reachable = false;
  auto& m = enter(1);
  ASSERT_TRUE(m.Panel);
  EXPECT_TRUE(m.Panel->active_self()) << "at once";
  EXPECT_EQ(world().time_scale(), 1);
  // The two waits bracket the stop: time still runs at 0.9 seconds and has stopped by 1.1, while
  // the panel was up from the first check.
  wait(0.9);
  EXPECT_EQ(world().time_scale(), 1);
  wait(0.2);
  EXPECT_EQ(world().time_scale(), 0);
  // Frames still pass with the time scale at 0, so a routine started on every offline frame would
  // show up in this count.
  frames(120);
  EXPECT_EQ(m.running_routines(), 0u) << "one step per offline spell, not one a frame";

  m.TryAgain();  // still offline
  frames(1);
  EXPECT_TRUE(m.Panel->active_self());
  EXPECT_EQ(world().time_scale(), 0);
  EXPECT_EQ(world().active_scene_index(), 1);

  world().device().network_reachable = true;
  // This reference turns empty when its manager is destroyed, which is how the reload is seen: the
  // scene index is 1 before and after. The plain reference m must not be used once the next frame
  // has run.
  engine::Ref<AdsManagerNew> old = &m;
  m.TryAgain();
  EXPECT_FALSE(m.Panel->active_self());
  EXPECT_EQ(world().time_scale(), 1);
  EXPECT_TRUE(m.bannerView) << "set up again, now that the network is back";
  frames(1);
  EXPECT_FALSE(old) << "scene 1 loaded again";
  EXPECT_EQ(world().active_scene_index(), 1);
}

TEST_F(AdManager, TheFirstSceneToleratesAMissingConnection) {
  world().device().network_reachable = false;
  auto& m = enter(0);
  // Two seconds is well past the point where another scene would have stopped time.
  wait(2);
  EXPECT_FALSE(m.Panel->active_self());
  EXPECT_EQ(world().time_scale(), 1);
}

// The connection returns for a single frame between two offline spells. The first spell's step is
// still waiting when the second begins, so two routines run at once, and coming back online
// cancels neither.
TEST_F(AdManager, EachOfflineSpellStartsOneStep) {
  auto& m = enter(1);
  world().device().network_reachable = false;
  frames(30);
  world().device().network_reachable = true;
  frames(1);
  world().device().network_reachable = false;
  frames(1);
  EXPECT_EQ(m.running_routines(), 2u);
  frames(60);
  EXPECT_EQ(world().time_scale(), 0);
  EXPECT_TRUE(m.Panel->active_self()) << "the panel stays until TryAgain";
}

TEST_F(AdManager, EachScenesManagerPublishesItselfOnceThePreviousOneIsGone) {
  auto& first = enter(1);
  EXPECT_EQ(AdsManagerNew::instance.get(), &first);
  auto& second = enter(2);
  EXPECT_EQ(AdsManagerNew::instance.get(), &second);
}

// The game's own scenes, where no advert fills: the interstitial's last fallback is the classic
// menu's cross-promotion popup, which exists once the classic menu has run in this process.
class FallbackAcrossScenes : public ads_testing::AdsTest {
 protected:
  // Runs the real scene list with both networks empty, so every interstitial request falls through
  // to the last link. The static pointers and the recorded template outlive a world; one left by
  // an earlier test could allow a popup before the classic menu has run.
  FallbackAcrossScenes() {
    reset_world();
    world().device().persistent_data_path = data_;
    scenes::add_build_list(world().scenes());
    for (auto n : {Network::primary, Network::secondary}) {
      sandbox().settings(n).load_latency = 0;
      sandbox().set_fill(n, false);
    }
    Main_menu::instance.reset();
    Main_menu::recorded_crosspromo = {};
    SoundManager::instance.reset();
    LoadAssetBundle::instance.reset();
    LoadAssetBundleDesert::instance.reset();
  }
  // Clears the recorded template again so that later tests start without it.
  ~FallbackAcrossScenes() override { Main_menu::recorded_crosspromo = {}; }

  void enter(const char* scene) {
    world().load_scene(scene);
    frames(3);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_EQ(world().active_scene_name(), scene);
  }
  std::size_t popups() {
    std::size_t n = 0;
    // Objects on their way out can still be listed after a scene change, so those being destroyed
    // are not counted.
    for (const auto& o : world().objects()) n += o->name() == "CrossPromo" && !o->being_destroyed();
    return n;
  }
  // What a player does in the scene to get an interstitial.
  struct Caller {
    const char* scene;
    void (*ask)();
  };
  // One caller reaches the advert through the garage's level choice, the other asks the manager
  // directly. The lambdas capture nothing, so they convert to plain function pointers and the
  // table can be constexpr.
  static constexpr Caller kCallers[] = {
      {"Garage", [] { CanvasManager::instance->SelectShangaiLevel(1); }},
      {"Shanghai", [] { AdsManagerNew::instance->ShowIntersialOrvex(); }},
  };
};

TEST_F(FallbackAcrossScenes, NoPopupBeforeTheClassicMenuHasRun) {
  for (const auto& c : kCallers) {
    SCOPED_TRACE(c.scene);
    enter(c.scene);
    GernalFuntions::PopupPermission = true;
    c.ask();
    frames(1);
    EXPECT_EQ(popups(), 0u);
    EXPECT_TRUE(GernalFuntions::PopupPermission) << "kept for later";
  }
}

// The menu object is gone by the time the callers ask, so the popup has to come from a template
// that outlived it. The count is 1 in each scene, and not 2 in the second, because the earlier
// popup left with its scene.
TEST_F(FallbackAcrossScenes, OnceTheClassicMenuRanEveryLaterSceneGetsOnePopupPerPermission) {
  enter("ClassicMenu");
  for (const auto& c : kCallers) {
    SCOPED_TRACE(c.scene);
    enter(c.scene);
    ASSERT_EQ(Main_menu::instance.get(), nullptr) << "the classic menu is gone";
    GernalFuntions::PopupPermission = true;
    c.ask();
    frames(1);
    EXPECT_EQ(popups(), 1u);
    EXPECT_FALSE(GernalFuntions::PopupPermission);
    // Asked again without a new permission, so no second popup may appear.
    c.ask();
    frames(1);
    EXPECT_EQ(popups(), 1u) << "one permission, one popup";
    EXPECT_EQ(world().time_scale(), 0) << "the popup holds the game";
    // The popup left time stopped; it is restarted so that the next caller's scene runs normally.
    world().set_time_scale(1);
  }
}

}  // namespace
