/*
 * Creates the adverts, shows them on request and turns their events into coins and fresh requests.
 * set_up fills the slots at start and again after a successful TryAgain, and the banner it creates
 * doubles as the sign that set-up went through. When an interstitial or one of the three rewarded
 * adverts closes, its handler requests a new object for the same slot, so a slot's pointer changes
 * over time. Rewards earned from primary network adverts meet in pay_reward, which stores the
 * coins before telling listeners. The frame check runs beside all this and stops game time when
 * the network is lost outside scene 0.
 */
#include "game/ads/AdsManagerNew.h"

#include "game/ads/cross_promotion.h"
#include "game/core/saved_state.h"
#include "game/online/FileLoader.h"
#include "game/online/GernalFuntions.h"
#include "platform/ads/reflect.h"
#include "platform/ads/secondary.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

namespace {

// A request with no options set; every load in this class uses it.
ads::AdRequest empty_request() {
  return ads::AdRequest::Builder().Build();
}

}  // namespace

// --- set-up -------------------------------------------------------------------------------

void AdsManagerNew::on_start() {
  set_up();
}

// Publishes the component first, so instance can be set while no advert exists. Callers must
// therefore not take a published instance as proof of a finished set-up. Running it again replaces
// the banner, the interstitial and the three rewarded slots.
void AdsManagerNew::set_up() {
  // A component that is already published keeps its place; a later one still sets up its own
  // adverts.
  if (!instance) instance = this;
  if (!world().device().network_reachable) return;
  // The two switches are read differently: NoAds counts only when it is exactly 1, while any
  // non-zero removeads stops the set-up.
  if (prefs::get_int("NoAds", 0) == 1) return;
  if (prefs::get_int("removeads", 0) != 0) return;
  ads::secondary(world()).Initialize(OrvexId);
  RequestRewardedInterstial();
  RequesBanner();
  RequestInter();
  RequestRewarded();
  RequestRewarded1();
  RequestRewarded2();
  // Needs no null check because RequesBanner has just assigned the banner. Moving this call above
  // it would use an empty pointer on the first set-up.
  bannerView->Show();
}

// Once the banner is gone has_ads() is false and the slots are empty, so a later show request does
// nothing.
void AdsManagerNew::on_destroyed() {
  // Dropped while the world is still whole: the banner takes its interface objects with it.
  bannerView.reset();
  interstitial.reset();
  rewardedAd.reset();
  rewardedAd1.reset();
  rewardedAd2.reset();
  rewardedInterstitialAd.reset();
}

// --- requests -----------------------------------------------------------------------------

void AdsManagerNew::RequesBanner() {
  // Assigning the new banner lets go of the previous one, and that holds for the other slots as
  // well.
  bannerView = ads::BannerView::Create(world(), BannerId, ads::AdSize::SmartBanner, ads::AdPosition::Top);
  bannerView->LoadAd(empty_request());
}

void AdsManagerNew::RequestInter() {
  interstitial = ads::InterstitialAd::Create(world(), InterId);
  interstitial->LoadAd(empty_request());
  // Handlers belong to the advert object and not to the slot, so each new object has to be bound
  // again. Both events lead back to RequestInter, which is how the slot is refilled after a
  // showing or a failed load.
  interstitial->OnAdClosed.bind(*this, "AdsManagerNew.HandleOnAdClosed",
                                [this](auto sender, auto args) { HandleOnAdClosed(sender, args); });
  interstitial->OnAdFailedToLoad.bind(
      *this, "AdsManagerNew.HandleOnAdFailedToLoad",
      [this](auto sender, auto args) { HandleOnAdFailedToLoad(sender, args); });
}

// The shared body of the three rewarded slots. The slot comes by reference so that the member
// itself receives the new object, and the two member pointers choose the handlers that pay and
// refill that same slot. All three use the one RewardedId.
void AdsManagerNew::request_slot(std::shared_ptr<ads::RewardedAd>& slot, const char* label, Closed closed,
                                 Earned earned) {
  slot = ads::RewardedAd::Create(world(), RewardedId);
  slot->LoadAd(empty_request());
  // The label keeps the binding names of the slots apart: "1" gives
  // AdsManagerNew.HandleRewardedAdClosed1, and the empty label gives the name without a number.
  slot->OnAdClosed.bind(*this, std::string("AdsManagerNew.HandleRewardedAdClosed") + label,
                        [this, closed](auto sender, auto args) { (this->*closed)(sender, args); });
  slot->OnUserEarnedReward.bind(
      *this, std::string("AdsManagerNew.HandleUserEarnedReward") + label,
      [this, earned](auto sender, auto reward) { (this->*earned)(sender, reward); });
}

void AdsManagerNew::RequestRewarded() {
  request_slot(rewardedAd, "", &AdsManagerNew::HandleRewardedAdClosed,
               &AdsManagerNew::HandleUserEarnedReward);
}

void AdsManagerNew::RequestRewarded1() {
  request_slot(rewardedAd1, "1", &AdsManagerNew::HandleRewardedAdClosed1,
               &AdsManagerNew::HandleUserEarnedReward1);
}

void AdsManagerNew::RequestRewarded2() {
  request_slot(rewardedAd2, "2", &AdsManagerNew::HandleRewardedAdClosed2,
               &AdsManagerNew::HandleUserEarnedReward2);
}

void AdsManagerNew::RequestRewardedInterstial() {
  // The result arrives through a callback that may outlive this component, so it holds a Ref and
  // checks it instead of capturing this. Until then rewardedInterstitialAd keeps its old value.
  engine::Ref<AdsManagerNew> self = this;
  ads::RewardedInterstitialAd::LoadAd(
      world(), RewardedInterId, empty_request(),
      [self](std::shared_ptr<ads::RewardedInterstitialAd> ad, std::string error) {
        if (auto* m = self.get()) m->adLoadCallback(std::move(ad), std::move(error));
      });
}

// --- showing ------------------------------------------------------------------------------

void AdsManagerNew::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdsManagerNew::ShowNativeBanner() {
  // There is no separate native advert object; both names act on the one banner.
  ShowBanner();
}

void AdsManagerNew::Hide() {
  ++hide_requests;
  if (bannerView) bannerView->Hide();
}

void AdsManagerNew::HideNative() {
  Hide();
}

void AdsManagerNew::ShowIntersialOrvex() {
  // Read again at each call, because the switch may have been set after a set-up that went
  // through.
  if (prefs::get_int("NoAds", 0) == 1) return;
  // Without a set-up (offline at start, adverts bought off) there is nothing to fall back on
  // either: the secondary network may still be set up from an earlier scene, and the
  // cross-promotion is an advert too.
  if (!has_ads()) return;
  // The order is the primary interstitial, then the secondary network, then the cross-promotion.
  // Each step returns once it has shown something, so at most one of them appears per call.
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    return;
  }
  auto& secondary = ads::secondary(world());
  if (secondary.IsReady()) {
    secondary.Show();
    return;
  }
  Redirect();
}

// Tries the first rewarded slot, then the rewarded interstitial, then the secondary network's
// rewarded placement. If none is ready the call ends without showing anything.
void AdsManagerNew::Rewarded2xDriftPoint() {
  ++rewarded_requests;
  if (!has_ads()) return;
  if (rewardedAd && rewardedAd->IsLoaded()) {
    rewardedAd->Show();
    return;
  }
  // A non-null pointer is enough here, as adLoadCallback stores only adverts that loaded without
  // an error.
  if (rewardedInterstitialAd) {
    engine::Ref<AdsManagerNew> self = this;
    rewardedInterstitialAd->Show([self](ads::Reward reward) {
      if (auto* m = self.get()) m->userEarnedRewardCallback(reward);
    });
    return;
  }
  auto& secondary = ads::secondary(world());
  if (secondary.IsReady(ads::SecondaryNetwork::kRewardedPlacement))
    secondary.Show(ads::SecondaryNetwork::kRewardedPlacement);
}

void AdsManagerNew::Rewarded2xLevelComplete() {
  // This slot and the level-failed one have no fallback: an advert that is absent or still loading
  // means nothing is shown.
  if (rewardedAd1 && rewardedAd1->IsLoaded()) rewardedAd1->Show();
}

void AdsManagerNew::Rewarded2xlevelFailed() {
  if (rewardedAd2 && rewardedAd2->IsLoaded()) rewardedAd2->Show();
}

void AdsManagerNew::Redirect() {
  // Runs at every call, whether or not a popup is allowed.
  FileLoader::start_for(*this);
  // The permission is used up only when a popup was really made, so a failed attempt leaves it for
  // the next call. While it is false no popup is attempted.
  if (GernalFuntions::PopupPermission && game::promotion::make_menu_popup(world()))
    GernalFuntions::PopupPermission = false;
}

// --- the offline guard --------------------------------------------------------------------

void AdsManagerNew::on_frame() {
  if (world().device().network_reachable) {
    // Being online again ends the spell, so the next loss of connection starts a new step.
    offline_spell_ = false;
    return;
  }
  // One step per offline spell: once game time has stopped, further steps would never end.
  if (world().active_scene_index() == 0 || offline_spell_) return;
  // Set only past the scene check, so time spent offline in scene 0 does not use up the spell: the
  // step still starts if this component is running when another scene becomes active.
  offline_spell_ = true;
  start_routine(wait());
}

engine::Routine AdsManagerNew::wait() {
  if (auto* panel = Panel.get()) panel->set_active(true);
  // The wait has to come before time is stopped, because it runs on game time. The network is not
  // looked at again afterwards, so once time has stopped TryAgain is what starts it again here.
  co_await engine::seconds(1);
  world().set_time_scale(0);
}

void AdsManagerNew::TryAgain() {
  // While still offline the panel stays up and time stays stopped, so the player can simply try
  // again.
  if (!world().device().network_reachable) return;
  if (auto* panel = Panel.get()) panel->set_active(false);
  // The time scale belongs to the world and not to the panel, so it is restored before scene 1 is
  // loaded.
  world().set_time_scale(1);
  world().load_scene(1);
  // A component that started offline has no adverts yet; this call creates them, unless a switch
  // forbids it.
  set_up();
}

// --- network events -----------------------------------------------------------------------

void AdsManagerNew::pay_reward() {
  constexpr int kReward = 500;
  // A missing balance counts as 0. With 120 coins stored, the new balance is 620.
  prefs::set_int("coin", game::sat_add(prefs::get_int("coin", 0), kReward));
  // Listeners get the amount added, 500, and not the new balance. Firing after the store lets them
  // read the updated coins.
  onRewardPaid.fire(kReward);
}

void AdsManagerNew::HandleOnAdClosed(std::shared_ptr<ads::InterstitialAd>, ads::AdEventArgs) {
  RequestInter();
}

void AdsManagerNew::HandleOnAdFailedToLoad(std::shared_ptr<ads::InterstitialAd>,
                                           ads::AdFailedToLoadEventArgs) {
  RequestInter();
}

// Each rewarded slot has its own pair of handlers so that an event refills the slot it came from.
void AdsManagerNew::HandleRewardedAdClosed(std::shared_ptr<ads::RewardedAd>, ads::AdEventArgs) {
  RequestRewarded();
}

void AdsManagerNew::HandleRewardedAdClosed1(std::shared_ptr<ads::RewardedAd>, ads::AdEventArgs) {
  RequestRewarded1();
}

void AdsManagerNew::HandleRewardedAdClosed2(std::shared_ptr<ads::RewardedAd>, ads::AdEventArgs) {
  RequestRewarded2();
}

// Pays first and then refills the slot. The sender argument still holds the finished advert while
// the slot moves on to a new one. Closing requests a new advert too, so a showing that raises both
// events requests twice.
void AdsManagerNew::HandleUserEarnedReward(std::shared_ptr<ads::RewardedAd>, ads::Reward) {
  pay_reward();
  RequestRewarded();
}

void AdsManagerNew::HandleUserEarnedReward1(std::shared_ptr<ads::RewardedAd>, ads::Reward) {
  pay_reward();
  RequestRewarded1();
}

void AdsManagerNew::HandleUserEarnedReward2(std::shared_ptr<ads::RewardedAd>, ads::Reward) {
  pay_reward();
  RequestRewarded2();
}

void AdsManagerNew::adLoadCallback(std::shared_ptr<ads::RewardedInterstitialAd> ad, std::string error) {
  // An error or a missing advert leaves the earlier one in place, so a failed load never empties
  // the slot.
  if (error.empty() && ad) rewardedInterstitialAd = std::move(ad);
}

void AdsManagerNew::userEarnedRewardCallback(ads::Reward) {
  pay_reward();
}

// Registers members under text names that are separate from the C++ identifiers: renaming a member
// here does not rename its entry, and a changed string breaks whatever looks it up by the old one.
// Internal helpers such as set_up, pay_reward and wait are left out, as is the offline flag.
ENGINE_REFLECT(AdsManagerNew) {
  t.static_field("instance", &AdsManagerNew::instance)
      .field("AppId", &AdsManagerNew::AppId)
      .field("BannerId", &AdsManagerNew::BannerId)
      .field("InterId", &AdsManagerNew::InterId)
      .field("RewardedId", &AdsManagerNew::RewardedId)
      .field("OrvexId", &AdsManagerNew::OrvexId)
      .field("bannerView", &AdsManagerNew::bannerView)
      .field("interstitial", &AdsManagerNew::interstitial)
      .field("rewardedAd", &AdsManagerNew::rewardedAd)
      .field("rewardedAd1", &AdsManagerNew::rewardedAd1)
      .field("rewardedAd2", &AdsManagerNew::rewardedAd2)
      .field("check", &AdsManagerNew::check)
      .field("Panel", &AdsManagerNew::Panel)
      .field("rewardedInterstitialAd", &AdsManagerNew::rewardedInterstitialAd)
      .field("RewardedInterId", &AdsManagerNew::RewardedInterId)
      .field("hide_requests", &AdsManagerNew::hide_requests)
      .field("rewarded_requests", &AdsManagerNew::rewarded_requests)
      .field("onRewardPaid", &AdsManagerNew::onRewardPaid)
      .op("RequesBanner", &AdsManagerNew::RequesBanner)
      .op("RequestInter", &AdsManagerNew::RequestInter)
      .op("RequestRewarded", &AdsManagerNew::RequestRewarded)
      .op("RequestRewarded1", &AdsManagerNew::RequestRewarded1)
      .op("RequestRewarded2", &AdsManagerNew::RequestRewarded2)
      .op("RequestRewardedInterstial", &AdsManagerNew::RequestRewardedInterstial)
      .op("ShowBanner", &AdsManagerNew::ShowBanner)
      .op("ShowNativeBanner", &AdsManagerNew::ShowNativeBanner)
      .op("Hide", &AdsManagerNew::Hide)
      .op("HideNative", &AdsManagerNew::HideNative)
      .op("ShowIntersialOrvex", &AdsManagerNew::ShowIntersialOrvex)
      .op("Rewarded2xDriftPoint", &AdsManagerNew::Rewarded2xDriftPoint)
      .op("Rewarded2xLevelComplete", &AdsManagerNew::Rewarded2xLevelComplete)
      .op("Rewarded2xlevelFailed", &AdsManagerNew::Rewarded2xlevelFailed)
      .op("Redirect", &AdsManagerNew::Redirect)
      .op("TryAgain", &AdsManagerNew::TryAgain)
      .op("HandleOnAdClosed", &AdsManagerNew::HandleOnAdClosed)
      .op("HandleOnAdFailedToLoad", &AdsManagerNew::HandleOnAdFailedToLoad)
      .op("HandleRewardedAdClosed", &AdsManagerNew::HandleRewardedAdClosed)
      .op("HandleRewardedAdClosed1", &AdsManagerNew::HandleRewardedAdClosed1)
      .op("HandleRewardedAdClosed2", &AdsManagerNew::HandleRewardedAdClosed2)
      .op("HandleUserEarnedReward", &AdsManagerNew::HandleUserEarnedReward)
      .op("HandleUserEarnedReward1", &AdsManagerNew::HandleUserEarnedReward1)
      .op("HandleUserEarnedReward2", &AdsManagerNew::HandleUserEarnedReward2)
      .op("adLoadCallback", &AdsManagerNew::adLoadCallback)
      .op("userEarnedRewardCallback", &AdsManagerNew::userEarnedRewardCallback);
}
