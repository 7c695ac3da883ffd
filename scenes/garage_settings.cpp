// Settings (quality and steering with their markers, three volume sliders), the message
// panels (exit prompt, player name, coins received, not enough coins), the loading overlay of
// the city environments and the loading screen of the scene loader.
#include "game/garage/FreeCoinsNotice.h"
#include "platform/prefs/store.h"
#include "platform/ui/scene_loader.h"
#include "scenes/garage_parts.h"

namespace scenes::garage_scene {

namespace {

using engine::Color;
using engine::Value;

const Color kCard{0.04f, 0.06f, 0.12f, 0.97f};
const Color kGreen{0.2f, 0.85f, 0.35f, 1};

// Leaves the card hidden and adds no Modal; callers pass the result to popup themselves. The title
// sits 80 under the top edge, so the default height of 460 puts it at y = 150. The "Text" child
// exists only when text is given, and code that looks it up by name depends on that.
SceneObject& message(Garage& g, const std::string& name, const std::string& title, const std::string& text,
                     Vec2 size = Vec2(900, 460)) {
  auto& p = panel(g.w, *g.overlay, name, false, size);
  p.get_component<ui::Image>()->color = kCard;
  caption(g.w, p, "Title", title, Vec2(0, size.y / 2 - 80), 56, Vec2(size.x - 60, 80));
  if (!text.empty()) caption(g.w, p, "Text", text, Vec2(0, 20), 34, Vec2(size.x - 80, 120));
  return p;
}

// A choice button with the marker under it that shows it is the one chosen.
SceneObject& marked_choice(Garage& g, SceneObject& parent, const std::string& name, const std::string& text,
                           Vec2 at, const char* op) {
  auto& b = plain_button(g.w, parent, name, text, at, Vec2(250, 80));
  bind(b.onClick, g.cm, op);
  // The marker is returned, not the button, because the caller stores it in a CanvasManager field.
  // The button reaches 40 below its centre and the marker spans 50 to 62 below it, which leaves a
  // gap of 10.
  return box(g.w, parent, name + " Marker", at + Vec2(0, -56), Vec2(230, 12), kGreen).object();
}

}  // namespace

// Uses g.overlay, g.back and the main panel's "Settings" button, so the top bar and the main panel
// have to be built first.
void build_settings(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;
  // The settings dim everything behind them but the top bar's back button, which closes them.
  auto& shade = see_through_panel(w, *g.overlay, "Setting Panel", false);
  popup(shade).keep_live.emplace_back(g.back);
  cm.SettingPanel = &shade;
  // The card is created active inside the hidden shade, so switching the shade alone shows or
  // hides the whole page. That is why the close and open bindings below pass the shade and not
  // this box.
  auto& p = panel(w, shade, "Box", true, Vec2(1400, 800), Vec2(0, -45));
  p.get_component<ui::Image>()->color = kCard;
  auto& close = plain_button(w, p, "Close", "X", Vec2(640, 340), Vec2(80, 80));
  bind(close.onClick, cm, "ClosePanel", {Value::of_object(&shade)});
  caption(w, p, "Title", "SETTINGS", Vec2(0, 330), 64, Vec2(1200, 90));

  caption(w, p, "Graphics Caption", "GRAPHICS", Vec2(-520, 240), 36, Vec2(300, 50));
  // Nothing here hides a marker or picks the current one; the function only hands the markers to
  // CanvasManager.
  cm.veryhighgreen = &marked_choice(g, p, "Very High", "VERY HIGH", Vec2(-240, 240), "Quality_V_high");
  cm.Highgreen = &marked_choice(g, p, "High", "HIGH", Vec2(30, 240), "Quality_high");
  cm.Mediumgreen = &marked_choice(g, p, "Medium", "MEDIUM", Vec2(300, 240), "Quality_medium");
  cm.Lowgreen = &marked_choice(g, p, "Low", "LOW", Vec2(570, 240), "Quality_Low");

  caption(w, p, "Steering Caption", "STEERING", Vec2(-520, 100), 36, Vec2(300, 50));
  cm.TiltControl = &marked_choice(g, p, "Tilt", "TILT", Vec2(-240, 100), "TiltControling");
  cm.BtnControl = &marked_choice(g, p, "Buttons", "BUTTONS", Vec2(30, 100), "BtnControling");
  build_difficulty_setting(g, p, -20);
  build_best_run_setting(g, p);

  // Pairs a slider's texts and height with the CanvasManager member that receives it, so one loop
  // can build all three rows.
  struct Row {
    const char* name;
    const char* text;
    float y;
    engine::Ref<ui::Slider> CanvasManager::*field;
  };
  const Row rows[3] = {{"Volume", "VOLUME", -125, &CanvasManager::VolumeSlider},
                       {"Music", "MUSIC", -195, &CanvasManager::MusicSlider},
                       {"Effects", "EFFECTS", -265, &CanvasManager::EffectsSlider}};
  for (const Row& r : rows) {
    caption(w, p, std::string(r.name) + " Caption", r.text, Vec2(-520, r.y), 36, Vec2(300, 50));
    auto& s = slider(w, p, std::string(r.name) + " Slider", Vec2(60, r.y), 0, 1, 1);
    // Wider than the slider helper's 460. Centred at x = 60 it runs from -290 to 410, clear of the
    // caption, which ends at -370.
    s.size = Vec2(700, 40);
    // All three sliders call the same "Volume" operation. bind_slider passes the slider component
    // as the argument, not its new value, so the operation can tell which one moved.
    bind_slider(s, cm, "Volume");
    cm.*r.field = &s;
  }

  auto& save = big_button(w, p, "Save", "SAVE", Vec2(0, -340), Vec2(380, 90));
  bind(save.onClick, cm, "SaveSettings");

  auto& open = main_button(g, "Settings");
  bind(open.onClick, cm, "OpenPanel", {Value::of_object(&shade)});
  bind(open.onClick, cm, "SettingSound");
}

// build_garage reads cm.CoinsPanel right after this call to connect the advert's reward, so the
// order of the two matters. The main panel must already exist, because its "Classic Menu" button
// is bound at the end.
void build_messages(Garage& g) {
  World& w = g.w;
  CanvasManager& cm = g.cm;

  auto& exit = message(g, "Exit Panel", "LEAVE THE GARAGE?", "YOUR PROGRESS IS SAVED");
  cm.ExitPanel = &exit;
  auto& yes = big_button(w, exit, "Yes", "QUIT", Vec2(-190, -140), Vec2(300, 100));
  bind(yes.onClick, cm, "Exityes");
  auto& no = plain_button(w, exit, "No", "STAY", Vec2(190, -140), Vec2(300, 100));
  bind(no.onClick, cm, "Exitno");
  popup(exit);
  // The shortcut belongs to STAY, so the key declines the prompt and never reaches Exityes.
  key_shortcut(no);

  auto& coins = message(g, "Coins Panel", "COINS RECEIVED", "+1,000 COINS ARE IN YOUR BALANCE");
  cm.CoinsPanel = &coins;
  // The advert's own reward gets a line of its own when it arrives.
  auto& notice = coins.add_component<FreeCoinsNotice>();
  // This child exists only because message was given a text above; the next two lines use its
  // label directly.
  notice.clickLine = coins.child("Text");
  // The label from message was 120 high at y = 20, reaching down to -40 and into the reward line.
  // At 60 high and y = 45 it spans 15 to 75, while the reward line spans -60 to 0.
  notice.clickLine->get_component<ui::Label>()->size = Vec2(820, 60);
  notice.clickLine->get_component<ui::Label>()->anchored_position = Vec2(0, 45);
  auto& reward_line = object(w, "Advert Reward", &coins);
  notice.rewardLine = &reward_line;
  // The amount ends at x = -150, exactly where the 520 wide text beside it begins, so widening
  // either one makes them overlap.
  notice.rewardAmount = &caption(w, reward_line, "Amount", "", Vec2(-250, -30), 40, Vec2(200, 60));
  notice.rewardAmount->color = {1, 0.8f, 0.15f, 1};
  caption(w, reward_line, "Text", "FOR WATCHING THE ADVERT", Vec2(110, -30), 34, Vec2(520, 60));
  // Starts hidden because its amount is still blank; build_garage connects the advert's reward to
  // RewardArrived on the notice.
  reward_line.set_active(false);
  auto& collect = big_button(w, coins, "OK", "COLLECT", Vec2(0, -140), Vec2(320, 100));
  bind(collect.onClick, cm, "GetCoins");
  popup(coins);
  key_shortcut(collect);

  auto& short_of =
      message(g, "Not Enough Coins Panel", "NOT ENOUGH COINS", "WIN RACES OR COLLECT GIFTS TO EARN MORE");
  cm.NoenoughCoins = &short_of;
  auto& ok = plain_button(w, short_of, "OK", "OK", Vec2(-190, -140), Vec2(300, 100));
  bind(ok.onClick, cm, "ClosePanel", {Value::of_object(&short_of)});
  popup(short_of);
  key_shortcut(ok);
  auto& earn = big_button(w, short_of, "Free Coins", "FREE COINS", Vec2(190, -140), Vec2(300, 100));
  // The button has two bindings: this one closes the message so that it does not stay open once
  // ShowRewarded has been asked for.
  bind(earn.onClick, cm, "ClosePanel", {Value::of_object(&short_of)});
  bind(earn.onClick, cm, "ShowRewarded");

  // The player's name, asked for until one is given. Esc does not put it off: only LATER does.
  auto& name = message(g, "Name Panel", "WHAT IS YOUR NAME, RACER?", "", Vec2(1000, 520));
  cm.NamePanel = &name;
  popup(name);
  // No text was passed to message, so the middle of the card is free. The field spans y = -20 to
  // 80, between the title, which ends at 140, and the buttons, which start at -110.
  auto& field = object(w, "Name Field", &name).add_component<ui::InputField>();
  field.anchored_position = Vec2(0, 30);
  field.size = Vec2(760, 100);
  field.characterLimit = 64;
  field.color = {0.92f, 0.93f, 0.96f, 1};
  cm.PlayerNameInputField = &field;
  auto& accept = big_button(w, name, "OK", "LET'S RACE", Vec2(-190, -160), Vec2(340, 100));
  bind(accept.onClick, cm, "PanelForPlayerName");
  field.submitButton = &accept;
  auto& later = plain_button(w, name, "Later", "LATER", Vec2(190, -160), Vec2(300, 100));
  bind(later.onClick, cm, "ClosePanel", {Value::of_object(&name)});
  // A missing entry falls back to the default and counts as no name. LATER is bound only to
  // ClosePanel, so as long as no name is stored, the next build of the garage shows the panel
  // again.
  name.set_active(prefs::get_string("PlayerName", "").empty());

  auto& mine = panel(w, *g.overlay, "Mine Loading", false);
  mine.get_component<ui::Image>()->color = {0, 0, 0, 1};
  caption(w, mine, "Text", "LOADING...", Vec2(0), 72, Vec2(800, 100));
  cm.Mineloading = &mine;
  // The panel is already opaque black, so its Modal needs no dimming of its own.
  popup(mine, 0);

  // The scene loader's screen, above everything else.
  auto& screen_canvas = canvas(w, "Loading Canvas", 30);
  // The loader sits on the canvas object and only its child screen is hidden, so it can be called
  // while the screen is off. Order 30 draws above the overlay canvas at 20.
  auto& loader = screen_canvas.add_component<ui::SceneLoader>();
  auto& screen = panel(w, screen_canvas, "Loading Screen", false);
  screen.get_component<ui::Image>()->color = {0.01f, 0.02f, 0.04f, 1};
  popup(screen, 0);
  caption(w, screen, "Title", "LOADING", Vec2(0, 80), 72, Vec2(800, 100));
  box(w, screen, "Bar Frame", Vec2(0, -40), Vec2(1000, 44), {0.15f, 0.17f, 0.22f, 1});
  auto& bar = box(w, screen, "Bar", Vec2(0, -40), Vec2(1000, 44), {0.95f, 0.6f, 0.1f, 1});
  // The bar has the same place and size as its frame and is made after it, so an empty fill shows
  // just the frame.
  bar.fillAmount = 0;
  loader.screen = &screen;
  loader.bar = &bar;
  loader.percent = &caption(w, screen, "Percent", "0%", Vec2(0, -120), 40, Vec2(300, 60));
  cm.Loading = &loader;

  // Bound here and not with the rest of the main panel, because the loader it calls has only now
  // been created.
  auto& classic = main_button(g, "Classic Menu");
  bind(classic.onClick, loader, "LoadScene", {Value::text("ClassicMenu")});
}

}  // namespace scenes::garage_scene
