#pragma once
// The online services' interface pieces, for the scenes that place them (the garage, the
// classic menu, the Winter and Desert race scenes). Each builder makes the objects, fills the
// component's scene references and wires the controls; what a gift or a calendar day pays is
// left to the caller to bind on the returned buttons.
#include <array>

#include "game/online/DailyRewardNew.h"
#include "game/online/Get_real_time.h"
#include "game/online/LoadAssetBundle.h"
#include "game/online/LoadAssetBundleDesert.h"
#include "scenes/kit.h"

namespace scenes {

struct TimedGifts {
  Get_real_time* clock = nullptr;
  // In the clock's numbering: daily_rward1 (daily reward), 2 (daily gift), 3 (gold gift).
  ui::Button* daily_reward = nullptr;
  ui::Button* daily_gift = nullptr;
  ui::Button* gold_gift = nullptr;
  // Day1Text (daily gift), Day2Text (daily reward), Day3Text (gold gift).
  ui::Label* daily_gift_time = nullptr;
  ui::Label* daily_reward_time = nullptr;
  ui::Label* gold_gift_time = nullptr;
};

// A "Timed Gifts" object under `parent` with the clock component and the three gift buttons,
// each with its countdown label. The buttons start not pressable; the clock makes each one
// pressable when its countdown runs out. A press makes the button not pressable again and
// restarts its part of the chain: daily gift -> Set_daily_gifttime, daily reward ->
// Set_dailrewardtime, gold gift -> Set_goldtime.
TimedGifts build_timed_gifts(World& w, SceneObject& parent);

struct DailyCalendar {
  DailyRewardNew* calendar = nullptr;
  SceneObject* panel = nullptr;        // "DailyRewardPanel"
  std::array<ui::Button*, 7> claim{};  // ClaimBtn: days 1 to 7
  std::array<ui::Label*, 7> time{};    // ShowTime: label k counts down on day k
};

// A "Daily Reward" object under `parent` with the calendar component (it starts with the scene,
// whether the panel is up or not) and the calendar panel ("DailyRewardPanel", hidden unless
// `shown`): seven day cards, each with a claim button and a countdown label, and a close button. Claim
// buttons start not pressable; a press makes it not pressable again and calls Claim (which hides the panel).
DailyCalendar build_daily_calendar(World& w, SceneObject& parent, bool shown = false);

template <class Downloader>
struct DownloadScreen {
  Downloader* component = nullptr;  // on a root object that survives scene changes
  SceneObject* canvas = nullptr;    // "Canvas": the download screen, hidden until Loading()
  ui::Image* bar = nullptr;         // "Bar"
  ui::Label* bar_text = nullptr;    // "BarText"
  SceneObject* button = nullptr;    // "Button": shown when the download finishes on screen; plays
};

// The Winter and Desert download components with their download screens. EnvironmentPath is
// the bundle's address from the settings. The object survives scene changes, so a scene that
// is entered again gets back the one made before instead of a second download.
DownloadScreen<LoadAssetBundle> build_winter_download(World& w);
DownloadScreen<LoadAssetBundleDesert> build_desert_download(World& w);

// The cross-promotion popup, for the menus' popup templates (the garage's `croosspromo`,
// the classic menu's `crosspromo__`): a root "CrossPromo" object with its canvas, animator
// and CrossPromoPrefab, the picture button (OpenURL) and the close button (ClosePopup).
//   menu.crosspromo__ = {"CrossPromo", [](World& w) -> SceneObject& { return build_cross_promo_popup(w); }};
SceneObject& build_cross_promo_popup(World& w, bool pass = false);

// For the Winter (desert false) and Desert race scenes: places the downloaded scenery there
// when the scene starts, from the environment's download component (the surviving one, or one
// made here when there is none yet).
void build_environment_scenery(World& w, bool desert);

}  // namespace scenes
