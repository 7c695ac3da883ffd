#pragma once
// The primary ad network: a banner view, interstitials, rewarded ads and a rewarded
// interstitial, each for an ad unit identifier. Ad objects are shared: the game owns them,
// and the network keeps a shown one alive until its closed event has run. Every answer and
// event runs on the frame loop (see sandbox.h). Events carry the ad that sent them.
//
//   auto ad = ads::InterstitialAd::Create(world, unit);
//   ad->OnAdClosed.bind(owner, "Owner.Closed", [](auto sender, auto args) { ... });
//   ad->LoadAd(ads::AdRequest::Builder().Build());
//   if (ad->IsLoaded()) ad->Show();
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_info.h"
#include "platform/ui/widgets.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace ads {

// What a load asks for. The game sends empty ones; keywords and extras are carried for
// completeness and change nothing in the sandbox.
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;
  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddKeyword(std::string k) {
    r_.keywords.push_back(std::move(k));
    return *this;
  }
  Builder& AddExtra(std::string key, std::string value) {
    r_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  AdRequest Build() const { return r_; }

 private:
  AdRequest r_;
};

enum class AdPosition { Top, Bottom };

// Banner sizes in the interface's reference pixels; SmartBanner spans the whole screen width.
struct AdSize {
  float width = 320;
  float height = 50;
  bool full_width = false;
  static const AdSize Banner;
  static const AdSize SmartBanner;
};

struct AdEventArgs {
  ENGINE_RECORD(AdEventArgs)
};

struct AdFailedToLoadEventArgs {
  ENGINE_RECORD(AdFailedToLoadEventArgs)
  std::string Message;
};

struct Reward {
  ENGINE_RECORD(Reward)
  std::string Type;
  double Amount = 0;
};

enum class AdState { created, loading, loaded, failed, showing, closed, destroyed };
const char* state_name(AdState s);

// A banner along the top or bottom of the screen, drawn as interface controls of its own
// (canvas "Banner") in the scene that created it. Visible while loaded and shown.
class BannerView : public std::enable_shared_from_this<BannerView> {
  ENGINE_RECORD(BannerView)
  static std::shared_ptr<BannerView> Create(engine::World& world, std::string adUnitId, AdSize size,
                                            AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool IsLoaded() const { return loaded_; }
  bool visible() const { return loaded_ && shown_ && state_ != AdState::destroyed; }
  const std::string& adUnitId() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // The banner's objects while it is drawn (null before it first shows and after Destroy).
  engine::SceneObject* view() const { return root_.get(); }

  engine::EventOf<std::shared_ptr<BannerView>, AdEventArgs> OnAdLoaded;
  engine::EventOf<std::shared_ptr<BannerView>, AdFailedToLoadEventArgs> OnAdFailedToLoad;

 private:
  BannerView(engine::World& world, std::string unit, AdSize size, AdPosition position);
  void refresh();

  engine::World* world_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  AdState state_ = AdState::created;
  bool loaded_ = false;
  bool shown_ = false;
  unsigned load_id_ = 0;
  engine::Ref<engine::SceneObject> root_;
};

// What interstitials and rewarded ads share: loading, the loaded test, the events of a
// full-screen advert. `Self` is the ad type, which its events name as their sender.
template <class Self>
class FullScreenAd : public std::enable_shared_from_this<Self> {
 public:
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // Loading again drops the answer of a load still under way.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return state_ == AdState::loaded; }
  // An ad that is not showing stops loading and cannot be shown any more.
  void Destroy();
  AdState state() const { return state_; }
  const std::string& adUnitId() const { return unit_; }

  engine::EventOf<std::shared_ptr<Self>, AdEventArgs> OnAdLoaded, OnAdOpening, OnAdClosed;
  engine::EventOf<std::shared_ptr<Self>, AdFailedToLoadEventArgs> OnAdFailedToLoad;

 protected:
  FullScreenAd(engine::World& world, std::string unit) : world_(&world), unit_(std::move(unit)) {}
  // Shows a loaded ad; anything else is logged and ignored. `earned` runs at a rewarded end.
  void show_as(const char* format, bool rewarded, std::function<void()> earned);

  engine::World* world_;
  std::string unit_;
  AdState state_ = AdState::created;
  unsigned load_id_ = 0;
};

class InterstitialAd : public FullScreenAd<InterstitialAd> {
  ENGINE_RECORD(InterstitialAd)
  static std::shared_ptr<InterstitialAd> Create(engine::World& world, std::string adUnitId);
  void Show();

 private:
  using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd<RewardedAd> {
  ENGINE_RECORD(RewardedAd)
  static std::shared_ptr<RewardedAd> Create(engine::World& world, std::string adUnitId);
  void Show();
  // Before OnAdClosed, when the advert ran to its end.
  engine::EventOf<std::shared_ptr<RewardedAd>, Reward> OnUserEarnedReward;

 private:
  using FullScreenAd::FullScreenAd;
};

extern template class FullScreenAd<InterstitialAd>;
extern template class FullScreenAd<RewardedAd>;

// Loaded through a callback instead of events. Once loaded it can be shown again and again.
class RewardedInterstitialAd : public std::enable_shared_from_this<RewardedInterstitialAd> {
  ENGINE_RECORD(RewardedInterstitialAd)
  // `error` is empty on success, and `ad` null on failure.
  using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::string error)>;
  static void LoadAd(engine::World& world, std::string adUnitId, const AdRequest& request,
                     LoadCallback callback);

  void Show(std::function<void(Reward)> userEarnedRewardCallback);
  const std::string& adUnitId() const { return unit_; }
  int shows() const { return shows_; }

  engine::EventOf<std::shared_ptr<RewardedInterstitialAd>, AdEventArgs> OnAdDidDismissFullScreenContent;

 private:
  RewardedInterstitialAd(engine::World& world, std::string unit) : world_(&world), unit_(std::move(unit)) {}
  engine::World* world_;
  std::string unit_;
  int shows_ = 0;
};

// The reward every rewarded unit of the sandbox grants; the game decides what it pays.
Reward sandbox_reward();

}  // namespace ads
