/*
 * Turns load and show calls on the ad objects into sandbox requests, and the sandbox's answers
 * into state changes, events and banner objects. A full-screen ad goes from loading to loaded to
 * showing to closed and must be loaded again before its next show, while a banner keeps separate
 * loaded and shown flags and draws itself when both are set. Load numbers tell a current answer
 * from an outdated one. State is updated before the matching event fires, so a handler can act on
 * the ad at once.
 */
#include "platform/ads/primary.h"

#include <type_traits>
#include <utility>

#include "platform/ads/banner_space.h"
#include "platform/ads/reflect.h"
#include "platform/ads/sandbox.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace ads {

const AdSize AdSize::Banner{320, 50, false};
// The zero width is not used for drawing: full_width makes refresh() take 1920 instead.
const AdSize AdSize::SmartBanner{0, 90, true};

const char* state_name(AdState s) {
  switch (s) {
    case AdState::created:
      return "created";
    case AdState::loading:
      return "loading";
    case AdState::loaded:
      return "loaded";
    case AdState::failed:
      return "failed";
    case AdState::showing:
      return "showing";
    case AdState::closed:
      return "closed";
    case AdState::destroyed:
      return "destroyed";
  }
  return "?";
}

Reward sandbox_reward() {
  Reward r;
  r.Type = "Reward";
  r.Amount = 1;
  return r;
}

// --- interstitials and rewarded ads --------------------------------------------------

template <class Self>
void FullScreenAd<Self>::LoadAd(const AdRequest&) {
  // A load during a show would overwrite the showing state, which the closed callback checks, so
  // it is ignored.
  if (state_ == AdState::destroyed || state_ == AdState::showing) return;
  state_ = AdState::loading;
  unsigned id = ++load_id_;
  // A pending load does not keep the ad alive: if the owner lets go of it first, the answer finds
  // nothing and no event fires.
  std::weak_ptr<Self> weak = this->weak_from_this();
  const char* format = std::is_same_v<Self, RewardedAd> ? "rewarded" : "interstitial";
  sandbox(*world_).load(Network::primary, std::string(format) + " (" + unit_ + ")",
                        [weak, id](const LoadAnswer& a) {
                          auto self = weak.lock();
                          // The number drops outdated answers: after two loads load_id_ is 2, so
                          // the answer carrying 1 returns here. The state test drops the answer to
                          // an ad destroyed while loading.
                          if (!self || self->load_id_ != id || self->state_ != AdState::loading) return;
                          if (a.filled) {
                            self->state_ = AdState::loaded;
                            self->OnAdLoaded.fire(self, AdEventArgs{});
                          } else {
                            self->state_ = AdState::failed;
                            AdFailedToLoadEventArgs args;
                            args.Message = a.error;
                            self->OnAdFailedToLoad.fire(self, args);
                          }
                        });
}

template <class Self>
void FullScreenAd<Self>::Destroy() {
  // A showing ad is left as it is and reaches closed through its closed callback.
  if (state_ != AdState::showing) state_ = AdState::destroyed;
}

template <class Self>
void FullScreenAd<Self>::show_as(const char* format, bool rewarded, std::function<void()> earned) {
  // Only loaded passes, so one load gives at most one accepted show.
  if (state_ != AdState::loaded) {
    engine::log_debug(
        std::string("primary ") + format + " (" + unit_ + ") not shown: it is " + state_name(state_), "ads");
    return;
  }
  // The network holds the ad until its closed event has run, whatever its owner does meanwhile.
  std::shared_ptr<Self> self = this->shared_from_this();
  ShowRequest r;
  r.network = Network::primary;
  r.format = format;
  r.id = unit_;
  r.rewarded = rewarded;
  r.opened = [self] { self->OnAdOpening.fire(self, AdEventArgs{}); };
  r.earned = std::move(earned);
  r.closed = [self](bool) {
    // Leaving the showing state before the event lets an OnAdClosed handler call LoadAd for the
    // next advert; LoadAd would refuse it otherwise.
    if (self->state_ == AdState::showing) self->state_ = AdState::closed;
    self->OnAdClosed.fire(self, AdEventArgs{});
  };
  // When the sandbox refuses because another advert is up, the state stays loaded and Show can be
  // tried again later.
  if (sandbox(*world_).show(std::move(r))) state_ = AdState::showing;
}

// The member bodies above are visible only in this source, and the header declares these two
// instantiations extern. Another ad type built on the template needs its own line here and there.
template class FullScreenAd<InterstitialAd>;
template class FullScreenAd<RewardedAd>;

std::shared_ptr<InterstitialAd> InterstitialAd::Create(engine::World& world, std::string adUnitId) {
  // The constructor is not public, so std::make_shared could not call it. The object has to be
  // owned by a shared_ptr because loading and showing ask it for weak and shared pointers to
  // itself.
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(world, std::move(adUnitId)));
}

void InterstitialAd::Show() {
  show_as("interstitial", false, nullptr);
}

std::shared_ptr<RewardedAd> RewardedAd::Create(engine::World& world, std::string adUnitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(world, std::move(adUnitId)));
}

void RewardedAd::Show() {
  // A weak pointer is enough here: the closed callback made in show_as holds the ad, and the
  // sandbox posts the earned event before the closed one.
  std::weak_ptr<RewardedAd> weak = weak_from_this();
  show_as("rewarded", true, [weak] {
    if (auto self = weak.lock()) self->OnUserEarnedReward.fire(self, sandbox_reward());
  });
}

// --- banner -----------------------------------------------------------------------------

BannerView::BannerView(engine::World& world, std::string unit, AdSize size, AdPosition position)
    : world_(&world), unit_(std::move(unit)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(engine::World& world, std::string adUnitId, AdSize size,
                                               AdPosition position) {
  return std::shared_ptr<BannerView>(new BannerView(world, std::move(adUnitId), size, position));
}

BannerView::~BannerView() {
  if (auto* root = root_.get()) world_->destroy(*root);
}

void BannerView::LoadAd(const AdRequest&) {
  // Unlike a full-screen ad, a banner may load again while it is on the screen. loaded_ is not
  // cleared, so the old advert stays visible until the answer comes.
  if (state_ == AdState::destroyed) return;
  state_ = AdState::loading;
  unsigned id = ++load_id_;
  std::weak_ptr<BannerView> weak = weak_from_this();
  sandbox(*world_).load(Network::primary, "banner (" + unit_ + ")", [weak, id](const LoadAnswer& a) {
    auto self = weak.lock();
    if (!self || self->load_id_ != id || self->state_ != AdState::loading) return;
    if (a.filled) {
      self->state_ = AdState::loaded;
      // Must be set before refresh(), which reads it through visible() to decide whether to build
      // and activate the objects.
      self->loaded_ = true;
      self->refresh();
      self->OnAdLoaded.fire(self, AdEventArgs{});
    } else {
      // A banner that failed keeps showing the advert it had, if any.
      self->state_ = self->loaded_ ? AdState::loaded : AdState::failed;
      AdFailedToLoadEventArgs args;
      args.Message = a.error;
      self->OnAdFailedToLoad.fire(self, args);
    }
  });
}

void BannerView::Show() {
  if (state_ == AdState::destroyed) return;
  // Show may come before the load has finished: the wish is kept here, and the refresh() after a
  // filled answer draws the banner.
  shown_ = true;
  refresh();
}

void BannerView::Hide() {
  shown_ = false;
  refresh();
}

void BannerView::Destroy() {
  // The destroyed state is final: Show and LoadAd return early on it, and a pending answer no
  // longer finds the banner loading.
  state_ = AdState::destroyed;
  loaded_ = false;
  shown_ = false;
  if (auto* root = root_.get()) world_->destroy(*root);
  root_.reset();
}

// Brings the scene objects in line with visible(). They are built on the first refresh that finds
// the banner visible; later calls only switch the root on or off, so hiding and showing again
// reuses them.
void BannerView::refresh() {
  auto* root = root_.get();
  if (!root && visible()) {
    // Drawn in the interface's reference space: 1920 wide, the top edge at y = 540.
    auto& w = *world_;
    w.build([&] {
      auto& canvas = w.create_object("Banner");
      canvas.add_component<ui::Canvas>().sortingOrder = 31000;
      auto& strip = w.create_object("Banner Ad", &canvas);
      // This mark is what BannerSpace searches for; without it other canvases would not make room
      // for the banner.
      strip.add_component<BannerStrip>().position = position_;
      auto& img = strip.add_component<ui::Image>();
      float width = size_.full_width ? 1920 : size_.width;
      img.size = engine::Vec2(width, size_.height);
      // The anchor is the strip's centre, half a height in from the edge: height 50 gives 515, so
      // a top banner spans 490 to 540, and a bottom one is centred at -515.
      float y = 540 - size_.height / 2;
      img.anchored_position = engine::Vec2(0, position_ == AdPosition::Top ? y : -y);
      img.color = {0.16f, 0.18f, 0.24f, 1};
      auto& text = w.create_object("Text", &strip).add_component<ui::Label>();
      text.text = "Sandbox banner: primary network";
      text.size = img.size;
      text.font_size = size_.height * 0.4f;
      root = &canvas;
    });
    root_ = root;
  }
  if (root) root->set_active(visible());
}

// --- rewarded interstitial --------------------------------------------------------------

void RewardedInterstitialAd::LoadAd(engine::World& world, std::string adUnitId, const AdRequest&,
                                    LoadCallback callback) {
  // The answer's closure owns the new ad. If the load fails or there is no callback, nothing else
  // holds it and it goes with the closure.
  std::shared_ptr<RewardedInterstitialAd> ad(new RewardedInterstitialAd(world, adUnitId));
  sandbox(world).load(Network::primary, "rewarded interstitial (" + adUnitId + ")",
                      [ad, callback = std::move(callback)](const LoadAnswer& a) {
                        if (!callback) return;
                        if (a.filled)
                          callback(ad, "");
                        else
                          callback(nullptr, a.error);
                      });
}

void RewardedInterstitialAd::Show(std::function<void(Reward)> userEarnedRewardCallback) {
  auto self = shared_from_this();
  // There is no state test, so the ad can be shown repeatedly; only the sandbox refuses, while
  // another advert is up. The closed callback keeps the ad alive until the dismissed event has
  // fired.
  ShowRequest r;
  r.network = Network::primary;
  r.format = "rewarded interstitial";
  r.id = unit_;
  r.rewarded = true;
  r.earned = [cb = std::move(userEarnedRewardCallback)] {
    if (cb) cb(sandbox_reward());
  };
  r.closed = [self](bool) { self->OnAdDidDismissFullScreenContent.fire(self, AdEventArgs{}); };
  // Counts accepted shows, not attempts or completed views.
  if (sandbox(*world_).show(std::move(r))) ++shows_;
}

// --- registration -----------------------------------------------------------------------

ENGINE_REFLECT(AdEventArgs) {}

ENGINE_REFLECT(AdFailedToLoadEventArgs) {
  t.field("Message", &AdFailedToLoadEventArgs::Message);
}

ENGINE_REFLECT(Reward) {
  t.field("Type", &Reward::Type).field("Amount", &Reward::Amount);
}

// The state is given as its name, read straight from the member because the banner has no public
// accessor for it.
ENGINE_REFLECT(BannerView) {
  t.property("adUnitId", [](BannerView& b) { return b.adUnitId(); })
      .property("loaded", [](BannerView& b) { return b.IsLoaded(); })
      .property("visible", [](BannerView& b) { return b.visible(); })
      .property("state", [](BannerView& b) { return std::string(state_name(b.state_)); });
}

ENGINE_REFLECT(InterstitialAd) {
  t.property("adUnitId", [](InterstitialAd& a) { return a.adUnitId(); })
      .property("loaded", [](InterstitialAd& a) { return a.IsLoaded(); })
      .property("state", [](InterstitialAd& a) { return std::string(state_name(a.state())); });
}

ENGINE_REFLECT(RewardedAd) {
  t.property("adUnitId", [](RewardedAd& a) { return a.adUnitId(); })
      .property("loaded", [](RewardedAd& a) { return a.IsLoaded(); })
      .property("state", [](RewardedAd& a) { return std::string(state_name(a.state())); });
}

ENGINE_REFLECT(RewardedInterstitialAd) {
  t.property("adUnitId", [](RewardedInterstitialAd& a) {
     return a.adUnitId();
   }).property("shows", [](RewardedInterstitialAd& a) { return a.shows(); });
}

}  // namespace ads
