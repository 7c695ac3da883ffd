// The garage (build index 1): the showroom room with six cars on a turntable under the camera
// rig, the main panel, the showroom with its modification view, six modification panels, the
// environment choice with one level list per environment, settings, the daily reward calendar,
// the timed gifts, the environment downloads and the message panels, all run by CanvasManager.
#include <cstdio>
#include <cstdlib>

#include "game/garage/CoinReward.h"
#include "game/garage/FreeCoinsNotice.h"
#include "platform/engine/log.h"
#include "platform/ui/number_format.h"
#include "scenes/ads_pieces.h"
#include "scenes/catalogue.h"
#include "scenes/garage_parts.h"
#include "scenes/menu_music.h"
#include "scenes/menu_scenes.h"
#include "scenes/online_pieces.h"

namespace scenes {

namespace garage_scene {

using engine::Color;
using engine::Value;

namespace {

const Color kButton{0.95f, 0.6f, 0.1f, 1};
const Color kPlainButton{0.2f, 0.45f, 0.85f, 1};

}  // namespace

std::string ui_coins(int amount) {
  return ui::format_number(amount, "##,###");
}

ui::Button& big_button(World& w, SceneObject& parent, std::string name, std::string text, Vec2 at,
                       Vec2 size) {
  auto& b = button(w, parent, std::move(name), std::move(text), at, size);
  b.color = kButton;
  if (auto* l = b.object().child("Text")->get_component<ui::Label>()) l->font_size = 44;
  return b;
}

ui::Button& plain_button(World& w, SceneObject& parent, std::string name, std::string text, Vec2 at,
                         Vec2 size) {
  auto& b = button(w, parent, std::move(name), std::move(text), at, size);
  b.color = kPlainButton;
  return b;
}

ui::Label& caption(World& w, SceneObject& parent, std::string name, std::string text, Vec2 at,
                   float font_size, Vec2 size) {
  auto& l = label(w, parent, std::move(name), std::move(text), at, font_size);
  l.size = size;
  return l;
}

ui::Image& box(World& w, SceneObject& parent, std::string name, Vec2 at, Vec2 size, Color color) {
  auto& img = object(w, std::move(name), &parent).add_component<ui::Image>();
  img.anchored_position = at;
  img.size = size;
  img.color = color;
  img.raycast_target = false;
  return img;
}

SceneObject& see_through_panel(World& w, SceneObject& parent, std::string name, bool shown) {
  auto& p = panel(w, parent, std::move(name), shown);
  auto* img = p.get_component<ui::Image>();
  img->color = {0, 0, 0, 0};
  // A see-through panel only places its controls: the pointer goes through to what is behind.
  img->raycast_target = false;
  return p;
}

ui::Slider& slider(World& w, SceneObject& parent, std::string name, Vec2 at, float lo, float hi,
                   float value) {
  auto& s = object(w, std::move(name), &parent).add_component<ui::Slider>();
  s.anchored_position = at;
  s.size = Vec2(460, 36);
  s.minValue = lo;
  s.maxValue = hi;
  s.value = value;
  s.color = kButton;
  return s;
}

void bind_slider(ui::Slider& s, engine::Component& target, std::string_view op) {
  const engine::OpInfo* info = target.type_info().find_op(op);
  if (!info) {
    std::fprintf(stderr, "scene build: %s has no operation \"%.*s\" to bind\n",
                 target.type_info().name.c_str(), static_cast<int>(op.size()), op.data());
    std::abort();
  }
  std::string label = target.type_info().name + "." + std::string(op);
  engine::Component* self = &target;
  ui::Slider* source = &s;
  s.onValueChanged.bind(target, label, [info, self, source, label](float) {
    std::string error;
    info->call(self, {Value::of_component(source)}, &error);
    if (!error.empty()) engine::log_error(label + ": " + error, "event binding");
  });
}

ui::Button& main_button(Garage& g, std::string_view name) {
  return *g.cm.Mainpanel->child(name)->get_component<ui::Button>();
}

namespace {

// Balance, free coins and the back/exit button, over every panel.
SceneObject& build_top_bar(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  namespace at = garage_layout::top_bar;
  auto& bar = panel(w, *g.canvas, "Top Bar", true, at::bar);
  bar.get_component<ui::Image>()->color = {0.02f, 0.03f, 0.06f, 0.8f};
  bar.get_component<ui::Image>()->raycast_target = false;

  auto& back = plain_button(w, bar, "Back Button", "\xC2\xAB", at::back);
  back.color = {0.85f, 0.2f, 0.2f, 1};
  bind(back.onClick, cm, "Back");
  bind(back.onClick, g.sounds, "PlaySound", {Value::text("Back")});
  key_shortcut(back);
  g.back = &back.object();
  auto& icon = object(w, "Icon", &back.object()).add_component<ui::Image>();
  icon.size = Vec2(0, 0);  // the sprite's slot; the caption tells the player what it does
  icon.raycast_target = false;
  cm.ExitBtn = &icon;
  cm.BackImg = "back_icon";
  cm.ExitImg = "exit_icon";
  caption(w, bar, "Garage Title", "CITY RACER  |  GARAGE", at::title);

  box(w, bar, "Coin Icon", at::coin_icon, {1, 0.8f, 0.15f, 1});
  cm.CoinsText = &caption(w, bar, "Coins", "0", at::coins);
  auto& free = big_button(w, bar, "Free Coins", "+ FREE COINS", at::free_coins);
  if (auto* l = free.object().child("Text")->get_component<ui::Label>()) l->font_size = at::free_coins_font;
  bind(free.onClick, cm, "ShowRewarded");
  bind(free.onClick, cm, "StoreSound");
  return bar;
}

// The online services' pieces: timed gifts, the calendar, the two environment downloads and
// the cross-promotion popup. What the gifts and the calendar days pay is the garage's choice.
void build_online(Garage& g, SceneObject& main_panel) {
  World& w = g.w;
  auto& reward_obj = object(w, "Coin Reward");
  auto& reward = reward_obj.add_component<CoinReward>();
  namespace at = garage_layout::online;
  auto& msg = panel(w, *g.overlay, "Reward Panel", false, at::reward_panel);
  msg.get_component<ui::Image>()->color = {0.04f, 0.06f, 0.12f, 0.97f};
  caption(w, msg, "Title", "YOU RECEIVED", at::reward_title);
  reward.amountText = &caption(w, msg, "Amount", "", at::reward_amount);
  caption(w, msg, "Unit", "COINS", at::reward_unit);
  auto& ok = big_button(w, msg, "OK", "OK", at::reward_ok);
  bind(ok.onClick, g.cm, "ClosePanel", {Value::of_object(&msg)});
  reward.panel = &msg;
  popup(msg);
  key_shortcut(ok);

  // Gifts: 250, then 500 a little later, then 1,000 for the patient; each press also restarts
  // that gift's countdown (the builder binds the reset).
  TimedGifts gifts = build_timed_gifts(w, main_panel);
  gifts.clock->object().get_component<ui::Widget>()->anchored_position = at::gifts_clock;
  bind(gifts.daily_gift->onClick, reward, "Pay", {Value::integer(250)});
  bind(gifts.daily_reward->onClick, reward, "Pay", {Value::integer(500)});
  bind(gifts.gold_gift->onClick, reward, "Pay", {Value::integer(1000)});
  caption(w, gifts.clock->object(), "Caption", "TIMED GIFTS", at::gifts_caption);

  // The calendar: a week of growing rewards, the seventh day worth a car upgrade.
  DailyCalendar calendar = build_daily_calendar(w, *g.overlay);
  static constexpr int kDays[7] = {200, 300, 400, 500, 750, 1000, 2000};
  for (int k = 0; k < 7; ++k) {
    auto* claim = calendar.claim[static_cast<std::size_t>(k)];
    bind(claim->onClick, reward, "Pay", {Value::integer(kDays[k])});
    caption(w, *claim->object().parent(), "Pays", ui_coins(kDays[k]), at::day_pays);
  }
  g.cm.DailyRewardPanel = calendar.panel;
  // Back closes the calendar, so the top bar's button stays usable over it.
  popup(*calendar.panel).keep_live.emplace_back(g.back);
  bind(main_button(g, "Daily Reward").onClick, g.cm, "OpenPanel", {Value::of_object(calendar.panel)});

  build_winter_download(w);
  build_desert_download(w);
  g.cm.croosspromo = {"CrossPromo", [](World& world, SceneObject*) -> SceneObject& {
                        return build_cross_promo_popup(world);
                      }};
}

}  // namespace

}  // namespace garage_scene

void build_garage(World& w) {
  using namespace garage_scene;
  // The menu sound player lives on once made: a garage entered again uses the one it has.
  SoundManager* sounds = SoundManager::instance.get();
  hear_garage_music();
  if (!sounds) {
    auto& o = object(w, "SoundManager");
    sounds = &o.add_component<SoundManager>();
    auto& effects = sound(w, o, "Effects", "");
    auto& music = sound(w, o, "Music", "garage music");
    music.loop = true;
    music.volume = 0.5f;
    sounds->_audioSource = &effects;
    sounds->Fullbackground = &music;
    sounds->PlayBtn = "play click";
    sounds->CarSelect = "car select click";
    sounds->CarPaint = "paint spray skid";
    sounds->EngineUpgrade = "engine upgrade";
    sounds->LevelUnlock = "level unlock reward";
    sounds->LevelStart = "level start tap";
    sounds->CoinsCount = "coins count coin";
    sounds->Claim = "claim reward";
    sounds->StoreSound = "store button";
    sounds->Setting = "settings tap";
    sounds->Back = "back click";
    sounds->ButtonClick = "button click";
    sounds->BuyCar = "buy car success";
  }

  auto& ads = place_ad_manager(w);
  auto& cm_obj = object(w, "CanvasManager");
  auto& cm = cm_obj.add_component<CanvasManager>();
  auto& tuning = object(w, "UiCustumization").add_component<UiCustumization>();
  cm.audioSource = sounds->Fullbackground;

  Garage g{w, cm, tuning, *sounds, nullptr, nullptr, {}};
  build_room(g);

  g.canvas = &canvas(w, "Canvas", 0);
  g.overlay = &canvas(w, "Overlay Canvas", 20);
  build_top_bar(g);
  build_main_panel(g);
  build_showroom(g);
  build_modification_panels(g);
  build_levels(g);
  build_settings(g);
  build_messages(g);
  // The free-coins message says the advert's reward when it arrives.
  if (auto* notice = cm.CoinsPanel->get_component<FreeCoinsNotice>())
    ads.onRewardPaid.bind(*notice, "FreeCoinsNotice.RewardArrived",
                          [notice](int n) { notice->RewardArrived(n); });
  build_online(g, *cm.Mainpanel);
  place_effects(g);
}

}  // namespace scenes
