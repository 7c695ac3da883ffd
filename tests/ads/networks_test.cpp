// The sandbox ad networks on their own: answers on the frame loop after the latency, fills
// and failures from the settings and the seed, the full-screen overlay and its events.
#include <string>
#include <vector>

#include "platform/ads/banner_space.h"
#include "platform/ads/primary.h"
#include "platform/engine/log.h"
#include "platform/ui/widgets.h"
#include "tests/ads/ads_fixture.h"

namespace {

using ads::Network;

// Rewarded ads made here write into one shared list, so a test can compare the whole sequence of
// events at once. Interstitials record nothing by themselves; a test that cares binds its own
// handlers.
class Networks : public ads_testing::AdsTest {
 protected:
  ads::AdRequest request() { return ads::AdRequest::Builder().Build(); }
  std::shared_ptr<ads::InterstitialAd> interstitial(const char* unit = "unit/inter") {
    return ads::InterstitialAd::Create(world(), unit);
  }
  std::shared_ptr<ads::RewardedAd> rewarded() {
    auto ad = ads::RewardedAd::Create(world(), "unit/rewarded");
    ad->OnUserEarnedReward.bind("test",
                                [this](auto, ads::Reward r) { events.push_back("reward " + r.Type); });
    ad->OnAdClosed.bind("test", [this](auto, auto) { events.push_back("closed"); });
    return ad;
  }
  // One frame is enough because prepare() sets the load latency to 0; a test that raises the
  // latency has to wait by itself. The check is an EXPECT because gtest's ASSERT macros cannot be
  // used in a function that returns a value, so the ad comes back even when the load failed.
  std::shared_ptr<ads::RewardedAd> loaded_rewarded() {
    auto ad = rewarded();
    ad->LoadAd(request());
    frames(1);
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }
  // Appended in the order the handlers run. gtest builds a new fixture for each test, so the list
  // starts empty.
  std::vector<std::string> events;
};

TEST_F(Networks, LoadsAnswerOnTheFrameLoopOnceTheLatencyHasPassed) {
  sandbox().settings(Network::primary).load_latency = 0.5;
  auto ad = interstitial();
  int loaded = 0;
  ad->OnAdLoaded.bind("test", [&](auto sender, auto) {
    ++loaded;
    EXPECT_EQ(sender.get(), ad.get());
  });
  ad->LoadAd(request());
  EXPECT_EQ(ad->state(), ads::AdState::loading);
  // 0.45 s falls short of the 0.5 s latency, and the 0.1 s below brings the total to 0.55 s. The
  // 0.05 s on either side keeps the checks off the very frame on which the answer is due.
  wait(0.45);
  EXPECT_FALSE(ad->IsLoaded());
  wait(0.1);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(loaded, 1);
}

TEST_F(Networks, FailedLoadsSayWhy) {
  struct Case {
    const char* what;
    bool fill, online;
    double failure_rate;
    const char* message;
  };
  // Every row sets all three conditions, so nothing carries over from the row before, and each row
  // has one condition that can explain its failure. The offline row, for instance, has fill on and
  // a failure rate of 0.
  const Case cases[] = {
      {"fill off", false, true, 0, "no fill"},
      {"offline", true, false, 0, "network error: no connection"},
      {"failing network", true, true, 1, "network error"},
  };
  for (const auto& c : cases) {
    sandbox().settings(Network::primary).fill = c.fill;
    sandbox().settings(Network::primary).failure_rate = c.failure_rate;
    world().device().network_reachable = c.online;
    auto ad = interstitial();
    std::string message;
    ad->OnAdFailedToLoad.bind("test", [&](auto, ads::AdFailedToLoadEventArgs a) { message = a.Message; });
    ad->LoadAd(request());
    frames(1);
    EXPECT_FALSE(ad->IsLoaded()) << c.what;
    EXPECT_EQ(ad->state(), ads::AdState::failed) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
  }
}

TEST_F(Networks, FillsFollowTheSeed) {
  // Each run starts from a new world, which needs prepare() again for its zero latency and scenes.
  // Only the seed differs between runs, so a repeated pattern must come from it.
  auto run = [&](std::uint64_t seed) {
    reset_world();
    prepare(world());
    sandbox().settings(Network::primary).fill_rate = 0.5;
    // Seeded ahead of the first load, so that no draw can be made from an earlier state of the
    // generator.
    sandbox().seed(Network::primary, seed);
    std::vector<std::shared_ptr<ads::InterstitialAd>> ads_;
    // With 32 even chances, a pattern of all fills or all failures, or two unrelated patterns that
    // agree, is far too unlikely to upset the checks below.
    for (int i = 0; i < 32; ++i) {
      ads_.push_back(interstitial());
      ads_.back()->LoadAd(request());
    }
    frames(1);
    std::string pattern;
    for (auto& a : ads_) pattern += a->IsLoaded() ? '1' : '0';
    return pattern;
  };
  std::string first = run(7);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
  EXPECT_NE(first.find('1'), std::string::npos);
  EXPECT_NE(first.find('0'), std::string::npos);
}

// Two ways for an answer to lose its ad: the owner lets go while the load is pending, or a second
// load replaces the first.
TEST_F(Networks, AnAnswerForADroppedOrReloadedAdIsIgnored) {
  auto dropped = interstitial();
  dropped->LoadAd(request());
  // The weak pointer watches the ad without keeping it alive, so it shows whether the network
  // still holds on to it after the frame in which the answer was due.
  std::weak_ptr<ads::InterstitialAd> gone = dropped;
  dropped.reset();
  frames(1);
  EXPECT_TRUE(gone.expired());

  sandbox().settings(Network::primary).fill = false;
  auto ad = interstitial();
  int failures = 0;
  ad->OnAdFailedToLoad.bind("test", [&](auto, auto) { ++failures; });
  ad->LoadAd(request());
  // Fill is off for the first load and on for the second. If the first request's refusal still got
  // through, it would be counted in failures.
  sandbox().settings(Network::primary).fill = true;
  ad->LoadAd(request());  // the first answer is dropped
  frames(1);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(failures, 0);
}

TEST_F(Networks, WatchedRewardedAdEarnsThenCloses) {
  auto ad = loaded_rewarded();
  ad->Show();
  ASSERT_NE(showing(), nullptr);
  EXPECT_TRUE(showing()->rewarded);
  EXPECT_EQ(ad->state(), ads::AdState::showing);
  EXPECT_FALSE(ad->IsLoaded());
  // Calls the sandbox directly because watch() also runs frames, and the point here is that the
  // reward is already decided while its events are still waiting.
  auto out = sandbox().watch_to_end();
  EXPECT_TRUE(out.earned);
  EXPECT_TRUE(events.empty()) << "events wait for the frame loop";
  frames(1);
  // The order is part of the check: the reward has to arrive before the close.
  EXPECT_EQ(events, (std::vector<std::string>{"reward Reward", "closed"}));
  EXPECT_EQ(showing(), nullptr);
  EXPECT_EQ(ad->state(), ads::AdState::closed);
}

TEST_F(Networks, ClosedEarlyRewardedAdPaysNothing) {
  auto ad = loaded_rewarded();
  ad->Show();
  wait(1);
  // The sandbox's own close() is used since the fixture's drops the outcome, and earned is what
  // matters here. The second waited above must stay shorter than the time a reward takes.
  EXPECT_FALSE(sandbox().close().earned);
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

TEST_F(Networks, CountdownEarnsTheRewardByItselfAndTheCloseButtonEndsTheAdvert) {
  sandbox().show_settings().rewarded_seconds = 2;
  auto ad = loaded_rewarded();
  ad->Show();
  frames(1);
  // The label is kept to read its text again as time passes. It belongs to the advert, so it must
  // not be touched once the close below has removed that object.
  auto* countdown = world().find_object("Countdown")->get_component<ui::Label>();
  EXPECT_EQ(countdown->text, "Reward in 2 s");
  // 1.9 s and the single frame before it stay under the 2 s set above; the next 0.2 s goes past
  // it. Nobody calls watch_to_end(), so the reward can only come from the countdown.
  wait(1.9);
  EXPECT_TRUE(events.empty());
  wait(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"reward Reward"}));
  EXPECT_EQ(countdown->text, "Reward earned");
  // Searched for beneath the advert, so a button of the same name elsewhere in the world cannot be
  // clicked by mistake.
  auto* close = world().find_object("Advert")->find_descendant("Close")->get_component<ui::Button>();
  EXPECT_TRUE(close->click());
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"reward Reward", "closed"}));
  EXPECT_EQ(world().find_object("Advert"), nullptr);
}

TEST_F(Networks, OneAdvertAtATime) {
  auto first = loaded_rewarded();
  auto second = interstitial();
  second->LoadAd(request());
  frames(1);
  first->Show();
  second->Show();
  EXPECT_EQ(showing()->format, "rewarded");
  EXPECT_TRUE(second->IsLoaded()) << "a refused show leaves the ad loaded";
  EXPECT_EQ(engine::log().count("primary interstitial (unit/inter) not shown: another advert is showing"),
            1u);
}

// Unlike an ad dropped while loading, one dropped while showing still delivers its events. The
// handlers bound in rewarded() capture the fixture and not the ad, so they remain usable after the
// reset.
TEST_F(Networks, AShownAdvertOutlivesItsOwnerAndTheScene) {
  auto ad = loaded_rewarded();
  ad->Show();
  ad.reset();  // its owner drops it while it is on the screen
  world().change_scene_now(1);
  frames(1);
  EXPECT_NE(world().find_object("Advert"), nullptr);
  watch();
  EXPECT_EQ(events, (std::vector<std::string>{"reward Reward", "closed"}));
}

TEST_F(Networks, RewardedInterstitialLoadsThroughItsCallbackAndShowsAgain) {
  std::shared_ptr<ads::RewardedInterstitialAd> kept;
  // A starting value that no answer gives, so the empty string expected below proves that the
  // callback ran.
  std::string error = "not called";
  ads::RewardedInterstitialAd::LoadAd(world(), "unit/ri", request(), [&](auto ad, std::string e) {
    kept = ad;
    error = e;
  });
  frames(1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(error, "");
  int rewards = 0;
  // Both shows use the one load: no LoadAd call comes between them.
  for (int i = 0; i < 2; ++i) {
    kept->Show([&](ads::Reward) { ++rewards; });
    watch();
  }
  EXPECT_EQ(rewards, 2);
  EXPECT_EQ(kept->shows(), 2);

  sandbox().settings(Network::primary).fill = false;
  // kept still holds the first ad here, so it ends up empty only if the failed load calls back
  // with a null ad.
  ads::RewardedInterstitialAd::LoadAd(world(), "unit/ri", request(), [&](auto ad, std::string e) {
    kept = ad;
    error = e;
  });
  frames(1);
  EXPECT_FALSE(kept);
  EXPECT_EQ(error, "no fill");
}

TEST_F(Networks, BannerIsDrawnWhileLoadedAndShown) {
  auto banner =
      ads::BannerView::Create(world(), "unit/banner", ads::AdSize::SmartBanner, ads::AdPosition::Top);
  banner->LoadAd(request());
  // Shown before the answer has come. The request is remembered, and the banner appears on loading
  // without a second Show().
  banner->Show();
  EXPECT_EQ(banner->view(), nullptr) << "nothing to draw before the answer";
  frames(1);
  ASSERT_NE(banner->view(), nullptr);
  EXPECT_TRUE(banner->view()->active_self());
  auto* strip = banner->view()->child("Banner Ad")->get_component<ui::Image>();
  EXPECT_EQ(strip->size, engine::Vec2(1920, 90));
  // Canvas coordinates start at the centre and the top edge is at 540, so a strip 90 high that
  // touches it has its centre at 540 - 45 = 495.
  EXPECT_EQ(strip->anchored_position, engine::Vec2(0, 495));
  banner->Hide();
  EXPECT_FALSE(banner->view()->active_self());
  banner->Show();
  // Taken before the banner goes, because its view cannot be asked for afterwards. The reference
  // turns false once the object is destroyed.
  engine::Ref<engine::SceneObject> view = banner->view();
  banner.reset();
  frames(1);
  EXPECT_FALSE(view) << "a dropped banner takes its objects with it";
}

TEST_F(Networks, AMenuKeptClearOfTheBannerLaysOutBesideItWhileItShows) {
  auto& menu = world().create_object("Menu");
  auto& canvas = menu.add_component<ui::Canvas>();
  menu.add_component<ads::BannerSpace>();
  struct Case {
    engine::Vec2 screen;
    ads::AdPosition position;
  };
  // 16:9 fills the screen's height, 4:3 letterboxes the banner's own canvas away from the edge.
  const Case cases[] = {{{1280, 720}, ads::AdPosition::Top},
                        {{1280, 720}, ads::AdPosition::Bottom},
                        {{1024, 768}, ads::AdPosition::Top},
                        {{2560, 1080}, ads::AdPosition::Bottom}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y
                                    << (c.position == ads::AdPosition::Top ? " top" : " bottom"));
    world().input().set_screen_size(c.screen);
    auto banner = ads::BannerView::Create(world(), "unit/banner", ads::AdSize::SmartBanner, c.position);
    banner->LoadAd(request());
    banner->Show();
    frames(1);
    ASSERT_NE(banner->view(), nullptr);
    auto* strip = banner->view()->child("Banner Ad")->get_component<ui::Image>();
    const ui::Canvas& own = *banner->view()->get_component<ui::Canvas>();
    // 45 is half the strip's height of 90. Canvas y grows upwards and screen y downwards, so
    // adding it gives the smaller screen value.
    const float strip_top = own.canvas_to_screen(strip->canvas_center() + engine::Vec2(0, 45), c.screen).y;
    const float strip_bottom = own.canvas_to_screen(strip->canvas_center() - engine::Vec2(0, 45), c.screen).y;
    // The menu's whole reference area lies beside the strip, up against it.
    const float menu_top = canvas.canvas_to_screen(engine::Vec2(0, 540), c.screen).y;
    const float menu_bottom = canvas.canvas_to_screen(engine::Vec2(0, -540), c.screen).y;
    if (c.position == ads::AdPosition::Top) {
      EXPECT_GE(menu_top, strip_bottom - 0.01f);
      // clearTop is a share of the screen's height, measured from the screen's edge and not the
      // canvas's. At 1280x720 the strip is 60 pixels high, giving 60 / 720. At 1024x768 it lies
      // below a 96 pixel bar and is 48 high, giving 144 / 768 = 0.1875.
      EXPECT_NEAR(canvas.clearTop * c.screen.y, strip_bottom, 0.01f);
      EXPECT_EQ(canvas.clearBottom, 0);
    } else {
      EXPECT_LE(menu_bottom, strip_top + 0.01f);
      EXPECT_NEAR((1 - canvas.clearBottom) * c.screen.y, strip_top, 0.01f);
      EXPECT_EQ(canvas.clearTop, 0);
    }
    EXPECT_GE(menu_top, -0.01f);
    EXPECT_LE(menu_bottom, c.screen.y + 0.01f);
    // A point of the menu is found again where it is drawn.
    const engine::Vec2 p(300, -200);
    // Both directions must apply the same cleared margins, or clicks would land beside the
    // controls while a banner shows.
    const engine::Vec2 back = canvas.screen_to_canvas(canvas.canvas_to_screen(p, c.screen), c.screen);
    EXPECT_NEAR(back.x, p.x, 0.01f);
    EXPECT_NEAR(back.y, p.y, 0.01f);

    banner->Hide();
    frames(1);
    EXPECT_EQ(canvas.clearTop, 0);
    EXPECT_EQ(canvas.clearBottom, 0);
    banner->Show();
    frames(1);
    // The sum serves both positions, since only the banner's own side is cleared.
    EXPECT_GT(canvas.clearTop + canvas.clearBottom, 0);
    banner->Destroy();
    frames(1);
    EXPECT_EQ(canvas.clearTop + canvas.clearBottom, 0) << "a destroyed banner leaves the screen to the menu";
  }
}

TEST_F(Networks, SecondaryPlacementsLoadAfterSetUpAndAgainAfterEachShow) {
  EXPECT_FALSE(secondary().IsReady());
  secondary().Initialize("game");
  EXPECT_FALSE(secondary().IsReady()) << "ready only once the network has answered";
  frames(2);
  EXPECT_TRUE(secondary().IsReady());
  EXPECT_TRUE(secondary().IsReady("rewardedVideo"));
  EXPECT_FALSE(secondary().IsReady("somewhere else"));

  std::vector<ads::ShowResult> results;
  secondary().onFinish.bind("test", [&](std::string, ads::ShowResult r) { results.push_back(r); });
  // The results arrive in the order of the three shows: watched to the end, closed early, and an
  // unknown placement, which reports a failure instead of staying silent.
  secondary().Show("rewardedVideo");
  EXPECT_FALSE(secondary().IsReady("rewardedVideo"));
  watch();
  // watch() has run two frames by now, enough for the reload at zero latency. close() asserts that
  // an advert was up, so this show without a name must have found one.
  secondary().Show();
  close();
  secondary().Show("nowhere");
  frames(1);
  EXPECT_EQ(results, (std::vector<ads::ShowResult>{ads::ShowResult::Finished, ads::ShowResult::Skipped,
                                                   ads::ShowResult::Failed}));
  frames(2);
  EXPECT_TRUE(secondary().IsReady("rewardedVideo")) << "loaded again after the show";
}

TEST_F(Networks, SecondaryReadinessFollowsFillAndNetworkAtOnce) {
  secondary().Initialize("game");
  frames(2);
  // No frame runs between these changes and their checks, so readiness has to be worked out when
  // asked and not at the next answer.
  sandbox().set_fill(Network::secondary, false);
  EXPECT_FALSE(secondary().IsReady("rewardedVideo"));
  sandbox().set_fill(Network::secondary, true);
  EXPECT_TRUE(secondary().IsReady("rewardedVideo"));
  world().device().network_reachable = false;
  EXPECT_FALSE(secondary().IsReady("rewardedVideo"));
}

TEST_F(Networks, SecondaryPlacementThatFoundNothingTriesAgain) {
  sandbox().settings(Network::secondary).fill = false;
  // Both settings go in before Initialize(), so the first load already meets them. It finds
  // nothing at about 0 s and the retry is due about 1 s later: turning fill on at 0.5 s changes
  // nothing yet, and by 1.5 s the retry has succeeded.
  sandbox().settings(Network::secondary).retry_delay = 1;
  secondary().Initialize("game");
  wait(0.5);
  sandbox().settings(Network::secondary).fill = true;
  EXPECT_FALSE(secondary().IsReady("rewardedVideo"));
  wait(1);
  EXPECT_TRUE(secondary().IsReady("rewardedVideo"));
}

}  // namespace
