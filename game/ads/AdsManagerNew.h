#pragma once
// The one component through which the game shows adverts: a banner, an interstitial, three
// rewarded slots and a rewarded interstitial on the primary network, with the secondary
// network and then the game's own cross-promotion as fallbacks. Every earned reward pays 500
// coins. Outside the first scene it also guards play against a lost connection: the
// no-internet panel, then game time stopped, until `TryAgain` finds the network back.
//
// Reached through `instance`; while none is published, or its set-up stopped early (offline,
// adverts switched off), its operations show and hide nothing and the caller goes on.
#include <memory>
#include <string>

#include "platform/ads/primary.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

class AdsManagerNew : public engine::Component {
  ENGINE_COMPONENT(AdsManagerNew)
  static inline engine::Ref<AdsManagerNew> instance;
  std::string AppId;
  std::string BannerId;
  std::string InterId;
  std::string RewardedId;
  std::string OrvexId;
  std::shared_ptr<ads::BannerView> bannerView;
  std::shared_ptr<ads::InterstitialAd> interstitial;
  std::shared_ptr<ads::RewardedAd> rewardedAd;
  std::shared_ptr<ads::RewardedAd> rewardedAd1;
  std::shared_ptr<ads::RewardedAd> rewardedAd2;

 private:
  bool check = false;

 public:
  engine::Ref<engine::SceneObject> Panel;
  std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;
  std::string RewardedInterId;

  // How often the banner was hidden and a rewarded advert asked for, whatever came of it.
  int hide_requests = 0;
  int rewarded_requests = 0;
  // Fired with the coins an earned reward added, once they are in the balance.
  engine::EventOf<int> onRewardPaid;

  void RequesBanner();
  void RequestInter();
  void RequestRewarded();
  void RequestRewarded1();
  void RequestRewarded2();
  void RequestRewardedInterstial();
  void ShowBanner();
  void ShowNativeBanner();
  void Hide();
  void HideNative();
  void ShowIntersialOrvex();
  void Rewarded2xDriftPoint();
  void Rewarded2xLevelComplete();
  void Rewarded2xlevelFailed();
  void Redirect();
  void TryAgain();
  // The offline check's timed step: the no-internet panel now, game time stopped 1 s later.
  engine::Routine wait();

  void HandleOnAdClosed(std::shared_ptr<ads::InterstitialAd> sender, ads::AdEventArgs args);
  void HandleOnAdFailedToLoad(std::shared_ptr<ads::InterstitialAd> sender, ads::AdFailedToLoadEventArgs args);
  void HandleRewardedAdClosed(std::shared_ptr<ads::RewardedAd> sender, ads::AdEventArgs args);
  void HandleRewardedAdClosed1(std::shared_ptr<ads::RewardedAd> sender, ads::AdEventArgs args);
  void HandleRewardedAdClosed2(std::shared_ptr<ads::RewardedAd> sender, ads::AdEventArgs args);
  void HandleUserEarnedReward(std::shared_ptr<ads::RewardedAd> sender, ads::Reward reward);
  void HandleUserEarnedReward1(std::shared_ptr<ads::RewardedAd> sender, ads::Reward reward);
  void HandleUserEarnedReward2(std::shared_ptr<ads::RewardedAd> sender, ads::Reward reward);
  void adLoadCallback(std::shared_ptr<ads::RewardedInterstitialAd> ad, std::string error);
  void userEarnedRewardCallback(ads::Reward reward);

  void on_start() override;
  void on_frame() override;
  void on_destroyed() override;

 private:
  void set_up();
  void pay_reward();
  // Ad objects exist only after a set-up that went through (it always creates the banner).
  bool has_ads() const { return bannerView != nullptr; }
  using Closed = void (AdsManagerNew::*)(std::shared_ptr<ads::RewardedAd>, ads::AdEventArgs);
  using Earned = void (AdsManagerNew::*)(std::shared_ptr<ads::RewardedAd>, ads::Reward);
  void request_slot(std::shared_ptr<ads::RewardedAd>& slot, const char* label, Closed closed, Earned earned);

  bool offline_spell_ = false;  // the offline step of this spell has been started
};
