/*
 * Builds the gifts, calendar, download screens and promotion popup out of scene objects, then ties
 * each set together by storing references in its game component and binding clicks to methods by
 * name. Gifts and calendar go under a caller's parent, while the download screens and the popup
 * are roots. Both downloads share one template that looks for a living instance before building,
 * and the scenery builder gets its component the same way.
 */
#include "scenes/online_pieces.h"

#include <string>

#include "game/online/CrossPromoPrefab.h"
#include "game/online/EnvironmentScenery.h"
#include "game/online/EventSystem.h"
#include "platform/anim/animator.h"
#include "platform/net/settings.h"
#include "platform/ui/ratio_fitter.h"
#include "scenes/online_layout.h"
#include "scenes/scenery.h"

namespace scenes {

namespace {

namespace layout = online_layout;

ui::Button& gift_button(World& w, SceneObject& parent, const std::string& name, const std::string& caption,
                        const Rect& at) {
  ui::Button& b = button(w, parent, name, caption, at);
  b.interactable = false;
  // Claiming locks the button until the countdown runs out again.
  bind(b.onClick, b, "SetInteractable", {engine::Value::boolean(false)});
  return b;
}

template <class Downloader>
DownloadScreen<Downloader> download_screen(World& w, const std::string& name, const std::string& title,
                                           const std::string& address) {
  DownloadScreen<Downloader> out;
  // A surviving component answers with the references stored on it, and name, title and address go
  // unused. The build below must therefore fill in Canvas, Bar, BarText and Button, or a later
  // scene would receive nulls.
  if (Downloader* existing = Downloader::instance.get()) {
    out.component = existing;
    out.canvas = existing->Canvas.get();
    out.bar = existing->Bar.get();
    out.bar_text = existing->BarText.get();
    out.button = existing->Button.get();
    return out;
  }
  SceneObject& root = object(w, name);
  auto& d = root.add_component<Downloader>();
  d.EnvironmentPath = address;

  SceneObject& canvas = object(w, "Canvas", &root);
  canvas.add_component<ui::Canvas>().sortingOrder = 40;
  SceneObject& back = panel(w, canvas, "Background", true);
  back.get_component<ui::Image>()->color = {0.03f, 0.05f, 0.09f, 0.96f};
  d.text = &label(w, canvas, "Text", title, layout::download::title);

  SceneObject& frame = object(w, "Bar Frame", &canvas);
  auto& frame_img = frame.add_component<ui::Image>();
  frame_img.size = layout::download::bar;
  frame_img.color = {0.15f, 0.17f, 0.22f, 1};
  SceneObject& bar = object(w, "Bar", &frame);
  auto& bar_img = bar.add_component<ui::Image>();
  bar_img.size = layout::download::bar;
  bar_img.color = {0.2f, 0.75f, 0.35f, 1};
  // The bar has exactly its frame's size, so fillAmount alone shows progress: 0 leaves the dark
  // frame bare, 0.5 covers half of it.
  bar_img.fillAmount = 0;
  d.Bar = &bar_img;
  d.BarText = &label(w, canvas, "BarText", "%", layout::download::percent);

  ui::Button& play = button(w, canvas, "Button", "PLAY", layout::download::play);
  bind(play.onClick, d, "LoadLevel");
  play.object().set_active(false);
  d.Button = &play.object();

  ui::Button& close = button(w, canvas, "Close", "BACK", layout::download::back);
  // BACK hides just the canvas. The downloader sits on the root above it, so its object stays
  // active behind a closed screen.
  bind(close.onClick, canvas, "SetActive", {engine::Value::boolean(false)});
  popup(canvas, 0);
  key_shortcut(close);

  canvas.set_active(false);
  d.Canvas = &canvas;

  out.component = &d;
  out.canvas = &canvas;
  out.bar = &bar_img;
  out.bar_text = d.BarText.get();
  out.button = &play.object();
  return out;
}

}  // namespace

TimedGifts build_timed_gifts(World& w, SceneObject& parent) {
  TimedGifts g;
  SceneObject& root = object(w, "Timed Gifts", &parent);
  namespace at = layout::timed_gifts;
  root.add_component<ui::Widget>().size = at::area;
  auto& clock = root.add_component<Get_real_time>();
  g.clock = &clock;

  // Slots 0, 1 and 2 sit at x = -340, 0 and 340. A countdown shares its button's x and lies 100
  // units lower, at -60 against 40.
  g.daily_gift = &gift_button(w, root, "Daily Gift", "DAILY GIFT", at::gift(0));
  g.daily_reward = &gift_button(w, root, "Daily Reward", "DAILY REWARD", at::gift(1));
  g.gold_gift = &gift_button(w, root, "Gold Gift", "GOLD GIFT", at::gift(2));
  g.daily_gift_time = &label(w, root, "Daily Gift Time", "00:00:00", at::countdown(0));
  g.daily_reward_time = &label(w, root, "Daily Reward Time", "00:00:00", at::countdown(1));
  g.gold_gift_time = &label(w, root, "Gold Gift Time", "00:00:00", at::countdown(2));

  bind(g.daily_gift->onClick, clock, "Set_daily_gifttime");
  bind(g.daily_reward->onClick, clock, "Set_dailrewardtime");
  bind(g.gold_gift->onClick, clock, "Set_goldtime");

  // Buttons and texts are numbered differently: 1 is the daily reward among the buttons but the
  // daily gift among the texts. Lining the names up would hand the clock the wrong control.
  clock.daily_rward1 = g.daily_reward;
  clock.daily_rward2 = g.daily_gift;
  clock.daily_rward3 = g.gold_gift;
  clock.Day1Text = g.daily_gift_time;
  clock.Day2Text = g.daily_reward_time;
  clock.Day3Text = g.gold_gift_time;
  return g;
}

DailyCalendar build_daily_calendar(World& w, SceneObject& parent, bool shown) {
  DailyCalendar c;
  SceneObject& root = object(w, "Daily Reward", &parent);
  auto& calendar = root.add_component<DailyRewardNew>();
  c.calendar = &calendar;
  namespace at = layout::daily_calendar;
  // The calendar component is on the root and the panel is a child, so hiding the panel leaves the
  // component's object active.
  SceneObject& p = panel(w, root, "DailyRewardPanel", shown, at::panel);
  c.panel = &p;
  calendar.DailyRewardPanel = &p;
  label(w, p, "Title", "DAILY REWARD", at::title);
  // k counts from 0 while names and captions show k + 1: card 0 is "Day 1" at x = -690, card 6 is
  // "Day 7" at 690. Button and label are appended in the same pass, which keeps ClaimBtn and
  // ShowTime in step with each other and in day order.
  for (int k = 0; k < 7; ++k) {
    SceneObject& card = object(w, "Day " + std::to_string(k + 1), &p);
    auto& img = card.add_component<ui::Image>();
    img.size = at::card(k).size;
    img.anchored_position = at::card(k).at;
    img.color = {0.12f, 0.15f, 0.22f, 1};
    label(w, card, "Day", "DAY " + std::to_string(k + 1), at::day);
    ui::Label& time = label(w, card, "Time", "", at::countdown);
    ui::Button& claim = button(w, card, "Claim", "CLAIM", at::claim);
    claim.interactable = false;
    // The lock is bound before Claim, and whatever a caller binds on the returned button is added
    // after both.
    bind(claim.onClick, claim, "SetInteractable", {engine::Value::boolean(false)});
    bind(claim.onClick, calendar, "Claim");
    c.claim[static_cast<std::size_t>(k)] = &claim;
    c.time[static_cast<std::size_t>(k)] = &time;
    calendar.ClaimBtn.emplace_back(&claim);
    calendar.ShowTime.emplace_back(&time);
  }
  ui::Button& close = button(w, p, "Close", "X", at::close);
  bind(close.onClick, p, "SetActive", {engine::Value::boolean(false)});
  return c;
}

DownloadScreen<LoadAssetBundle> build_winter_download(World& w) {
  return download_screen<LoadAssetBundle>(w, "LoadAssetBundle", "DOWNLOADING THE WINTER ENVIRONMENT",
                                          net::settings().winter_bundle_url());
}

DownloadScreen<LoadAssetBundleDesert> build_desert_download(World& w) {
  return download_screen<LoadAssetBundleDesert>(
      w, "LoadAssetBundleDesert", "DOWNLOADING THE DESERT ENVIRONMENT", net::settings().desert_bundle_url());
}

SceneObject& build_cross_promo_popup(World& w, bool pass) {
  SceneObject& root = object(w, "CrossPromo");
  root.add_component<ui::Canvas>().sortingOrder = 100;
  root.add_component<anim::Animator>().state = "Open";
  auto& popup = root.add_component<CrossPromoPrefab>();
  popup.Pass = pass;
  // This is a name and a recipe, not an object: an EventSystem is made only when the recipe is
  // run, in the world and under the parent passed to it then.
  popup.eventSystem = {"EventSystem", [](World& world, SceneObject* parent) -> SceneObject& {
                         SceneObject& o = world.create_object("EventSystem", parent);
                         o.add_component<EventSystem>();
                         return o;
                       }};
  SceneObject& shade = panel(w, root, "Shade", true);
  shade.get_component<ui::Image>()->color = {0, 0, 0, 0.7f};

  SceneObject& picture = object(w, "Picture", &root);
  auto& image = picture.add_component<ui::Image>();
  image.size = layout::cross_promo::picture;
  picture.add_component<ui::RatioFitter>().aspectRatio = 16.0f / 9.0f;
  auto& open = picture.add_component<ui::Button>();
  open.size = image.size;
  // Zero alpha keeps the button from tinting the picture, while its matching size makes the whole
  // picture clickable.
  open.color = {1, 1, 1, 0};
  bind(open.onClick, popup, "OpenURL");
  popup.promoImage = &image;

  ui::Button& close = button(w, root, "Close", "X", layout::cross_promo::close);
  bind(close.onClick, popup, "ClosePopup");
  // The local component named popup hides the function of that name, so the call needs its
  // namespace.
  scenes::popup(root, 0);  // the shade is its own
  key_shortcut(close);
  return root;
}

void build_environment_scenery(World& w, bool desert) {
  // A race entered without the garage first (a new process started in this scene) makes the
  // download component here; otherwise the one that survived from the garage is used.
  auto& scenery = object(w, desert ? "Desert Scenery" : "Winter Scenery").add_component<EnvironmentScenery>();
  if (desert)
    scenery.desert_download = build_desert_download(w).component;
  else
    scenery.winter_download = build_winter_download(w).component;
  // The race's map camera leaves this layer out, which keeps the scenery off the minimap.
  scenery.layer = kSceneryLayer;
}

}  // namespace scenes
