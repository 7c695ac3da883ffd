/*
 * Places the ad manager, fills its identifiers and gives it a hidden no-internet panel on a
 * separate canvas. The identifiers are looked up by key in the network settings, with a sandbox
 * value as the fallback. The manager has to exist before the panel, because the panel's button is
 * bound to it; the finished panel is then stored in the manager.
 */
#include "scenes/ads_pieces.h"

#include <string>

#include "platform/net/settings.h"

namespace scenes {

namespace {

std::string identifier(const char* key, const char* sandbox_default) {
  const auto& ids = net::settings().ads;
  auto it = ids.find(key);
  // A key that is present but empty counts as missing, so a blank setting gets the sandbox value
  // too.
  return it != ids.end() && !it->second.empty() ? it->second : sandbox_default;
}

}  // namespace

SceneObject& build_no_internet_panel(World& w, SceneObject& parent, AdsManagerNew& ads) {
  auto& p = panel(w, parent, "No Internet Panel", false, Vec2(1100, 560));
  p.get_component<ui::Image>()->color = {0.08f, 0.09f, 0.12f, 0.97f};
  label(w, p, "Title", "No internet connection", Vec2(0, 170), 56);
  auto& text = label(w, p, "Message", "Connect to the internet, then try again.", Vec2(0, 50), 36);
  text.size = Vec2(1000, 60);
  auto& again = button(w, p, "Try Again", "Try Again", Vec2(0, -150), Vec2(360, 100));
  bind(again.onClick, ads, "TryAgain");
  // Nothing closes it but a connection: Esc does nothing here.
  popup(p);
  return p;
}

AdsManagerNew& place_ad_manager(World& w) {
  auto& ads = object(w, "Ads Manager").add_component<AdsManagerNew>();
  ads.AppId = identifier("primary_app_id", "sandbox-primary-app");
  ads.BannerId = identifier("banner_id", "sandbox-primary/banner");
  ads.InterId = identifier("interstitial_id", "sandbox-primary/interstitial");
  ads.RewardedId = identifier("rewarded_id", "sandbox-primary/rewarded");
  ads.RewardedInterId = identifier("rewarded_interstitial_id", "sandbox-primary/rewarded-interstitial");
  ads.OrvexId = identifier("secondary_app_key", "sandbox-secondary-game");
  // Above the scene's own interface, below a shown advert and the banner.
  auto& c = canvas(w, "Ads Canvas", 30000);
  ads.Panel = &build_no_internet_panel(w, c, ads);
  return ads;
}

}  // namespace scenes
