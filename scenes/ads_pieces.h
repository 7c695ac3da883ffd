#pragma once
// The ad manager for the scenes that show adverts: the start-up scene, the garage, the classic
// menu and the race scenes each place one, and it publishes itself there.
#include "game/ads/AdsManagerNew.h"
#include "scenes/kit.h"

namespace scenes {

// An "Ads Manager" object with the ad manager, its identifiers from the settings (sandbox
// ones where the settings leave them empty), and its no-internet panel on a canvas of its
// own above the scene's interface ("Ads Canvas"/"No Internet Panel", hidden, with a "Try
// Again" button bound to TryAgain).
AdsManagerNew& place_ad_manager(World& w);

// The no-internet panel alone, hidden, under `parent`; its button calls `ads.TryAgain`.
SceneObject& build_no_internet_panel(World& w, SceneObject& parent, AdsManagerNew& ads);

}  // namespace scenes
