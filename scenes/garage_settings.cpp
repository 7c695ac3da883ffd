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

// Builds the garage's hidden panels under the shared overlay and wires them to the garage's
// CanvasManager. Each builder creates a panel and its controls, stores pointers to them in
// CanvasManager's fields, and binds clicks to its operations by name, so panels are later shown
// and hidden through those pointers. The Garage passed in must already hold its world, overlay,
// CanvasManager and back button. Operation names are plain strings checked by bind while the scene
// is built, so renaming an operation means changing it here too.
const Color kCard{0.04f, 0.06f, 0.12f, 0.97f};
const Color kGreen{0.2f, 0.85f, 0.35f, 1};

namespace layout = garage_layout;

// Makes the panel hidden, with its heading and optional line placed from `size`. It neither makes
// the panel a pop-up nor stores it in CanvasManager: each caller does both and adds its own
// buttons.
SceneObject& message(Garage& g, const std::string& name, const std::string& title, const std::string& text,
                     Vec2 size = layout::message::size) {
  auto& p = panel(g.w, *g.overlay, name, false, size);
  p.get_component<ui::Image>()->color = kCard;
  caption(g.w, p, "Title", title, layout::message::title(size));
  // Without text there is no "Text" child at all, so code that looks that child up must have
  // passed some.
  if (!text.empty()) caption(g.w, p, "Text", text, layout::message::text(size));
  return p;
}

// A choice button with the marker under it that shows it is the one chosen.
SceneObject& marked_choice(Garage& g, SceneObject& parent, const std::string& name, const std::string& text,
                           const Rect& at, const char* op) {
  auto& b = plain_button(g.w, parent, name, text, at);
  bind(b.onClick, g.cm, op);
  // Returns the marker, not the button. The two are siblings under `parent`, so hiding the marker
  // leaves its button visible and clickable.
  return box(g.w, parent, name + " Marker", layout::settings::marker_under(at), kGreen).object();
}

}  // namespace

void build_settings(Garage& g) {
  namespace at = layout::settings;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  // The settings dim everything behind them but the top bar's back button, which closes them.
  auto& shade = see_through_panel(w, *g.overlay, "Setting Panel", false);
  // The back button is stored here, so it has to exist before the settings are built.
  popup(shade).keep_live.emplace_back(g.back);
  cm.SettingPanel = &shade;
  // The box is active from the start because its visibility follows the shade: only the shade is
  // ever switched.
  auto& p = panel(w, shade, "Box", true, at::box);
  p.get_component<ui::Image>()->color = kCard;
  auto& close = plain_button(w, p, "Close", "X", at::close);
  // The shade is passed, not the box; closing the box alone would leave the dimmed layer over the
  // garage.
  bind(close.onClick, cm, "ClosePanel", {Value::of_object(&shade)});
  caption(w, p, "Title", "SETTINGS", at::title);

  caption(w, p, "Graphics Caption", "GRAPHICS", at::row_caption(at::graphics_y));
  // These fields receive the markers returned by marked_choice. The first argument of at::choice
  // is the column: 0 for VERY HIGH up to 3 for LOW, and the steering row starts again at 0.
  cm.veryhighgreen =
      &marked_choice(g, p, "Very High", "VERY HIGH", at::choice(0, at::graphics_y), "Quality_V_high");
  cm.Highgreen = &marked_choice(g, p, "High", "HIGH", at::choice(1, at::graphics_y), "Quality_high");
  cm.Mediumgreen = &marked_choice(g, p, "Medium", "MEDIUM", at::choice(2, at::graphics_y), "Quality_medium");
  cm.Lowgreen = &marked_choice(g, p, "Low", "LOW", at::choice(3, at::graphics_y), "Quality_Low");

  caption(w, p, "Steering Caption", "STEERING", at::row_caption(at::steering_y));
  cm.TiltControl = &marked_choice(g, p, "Tilt", "TILT", at::choice(0, at::steering_y), "TiltControling");
  cm.BtnControl = &marked_choice(g, p, "Buttons", "BUTTONS", at::choice(1, at::steering_y), "BtnControling");
  build_difficulty_setting(g, p, at::rivals_y);
  build_best_run_setting(g, p);

  // Pairs each slider with the CanvasManager field that keeps it, as a pointer to member, so one
  // loop can fill three different fields.
  struct Row {
    const char* name;
    const char* text;
    float y;
    engine::Ref<ui::Slider> CanvasManager::*field;
  };
  const Row rows[3] = {{"Volume", "VOLUME", at::volume_y, &CanvasManager::VolumeSlider},
                       {"Music", "MUSIC", at::music_y, &CanvasManager::MusicSlider},
                       {"Effects", "EFFECTS", at::effects_y, &CanvasManager::EffectsSlider}};
  for (const Row& r : rows) {
    caption(w, p, std::string(r.name) + " Caption", r.text, at::row_caption(r.y));
    auto& s = slider(w, p, std::string(r.name) + " Slider", Vec2(at::slider_x, r.y), 0, 1, 1);
    s.size = at::slider_size;
    // All three sliders run the same "Volume" operation; only the fields filled below tell them
    // apart.
    bind_slider(s, cm, "Volume");
    cm.*r.field = &s;
  }

  auto& save = big_button(w, p, "Save", "SAVE", at::save);
  bind(save.onClick, cm, "SaveSettings");

  auto& open = main_button(g, "Settings");
  bind(open.onClick, cm, "OpenPanel", {Value::of_object(&shade)});
  bind(open.onClick, cm, "SettingSound");
}

namespace {

void build_exit_prompt(Garage& g) {
  namespace at = layout::message;
  CanvasManager& cm = g.cm;
  auto& exit = message(g, "Exit Panel", "LEAVE THE GARAGE?", "YOUR PROGRESS IS SAVED");
  cm.ExitPanel = &exit;
  auto& yes = big_button(g.w, exit, "Yes", "QUIT", at::left_button);
  bind(yes.onClick, cm, "Exityes");
  auto& no = plain_button(g.w, exit, "No", "STAY", at::right_button);
  bind(no.onClick, cm, "Exitno");
  popup(exit);
  // Esc presses STAY, so the key backs out of the prompt and cannot quit.
  key_shortcut(no);
}

void build_coins_received(Garage& g) {
  namespace at = layout::message;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  // The amount is fixed text, not read from the sum GetCoins credits, so the two have to be kept
  // in step by hand.
  auto& coins = message(g, "Coins Panel", "COINS RECEIVED", "+1,000 COINS ARE IN YOUR BALANCE");
  cm.CoinsPanel = &coins;
  // The advert's own reward gets a line of its own when it arrives.
  auto& notice = coins.add_component<FreeCoinsNotice>();
  // Reuses the line message() made from the text above, then replaces its size and position with
  // those of the click line.
  notice.clickLine = coins.child("Text");
  notice.clickLine->get_component<ui::Label>()->size = at::click_line.size;
  notice.clickLine->get_component<ui::Label>()->anchored_position = at::click_line.at;
  // Amount and wording hang under one object, so a single switch shows or hides the whole advert
  // line.
  auto& reward_line = object(w, "Advert Reward", &coins);
  notice.rewardLine = &reward_line;
  notice.rewardAmount = &caption(w, reward_line, "Amount", "", at::advert_amount);
  notice.rewardAmount->color = {1, 0.8f, 0.15f, 1};
  caption(w, reward_line, "Text", "FOR WATCHING THE ADVERT", at::advert_text);
  reward_line.set_active(false);
  auto& collect = big_button(w, coins, "OK", "COLLECT", at::collect);
  bind(collect.onClick, cm, "GetCoins");
  popup(coins);
  // Esc collects as well, so closing by key goes through GetCoins just like the click.
  key_shortcut(collect);
}

void build_not_enough_coins(Garage& g) {
  namespace at = layout::message;
  CanvasManager& cm = g.cm;
  auto& short_of =
      message(g, "Not Enough Coins Panel", "NOT ENOUGH COINS", "WIN RACES OR COLLECT GIFTS TO EARN MORE");
  cm.NoenoughCoins = &short_of;
  auto& ok = plain_button(g.w, short_of, "OK", "OK", at::left_button);
  bind(ok.onClick, cm, "ClosePanel", {Value::of_object(&short_of)});
  popup(short_of);
  // Esc presses OK, which only closes the panel; the advert needs a click on FREE COINS.
  key_shortcut(ok);
  auto& earn = big_button(g.w, short_of, "Free Coins", "FREE COINS", at::right_button);
  // One click has two bindings: this panel is closed as well as the advert requested.
  bind(earn.onClick, cm, "ClosePanel", {Value::of_object(&short_of)});
  bind(earn.onClick, cm, "ShowRewarded");
}

// The player's name, asked for until one is given. Esc does not put it off: only LATER does.
void build_name_prompt(Garage& g) {
  namespace at = layout::name_prompt;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& name = message(g, "Name Panel", "WHAT IS YOUR NAME, RACER?", "", at::size);
  cm.NamePanel = &name;
  popup(name);
  auto& field = object(w, "Name Field", &name).add_component<ui::InputField>();
  field.anchored_position = at::field.at;
  field.size = at::field.size;
  field.characterLimit = 64;
  field.color = {0.92f, 0.93f, 0.96f, 1};
  cm.PlayerNameInputField = &field;
  auto& accept = big_button(w, name, "OK", "LET'S RACE", at::accept);
  bind(accept.onClick, cm, "PanelForPlayerName");
  // Links the field to the accept button, so that button has to be built first.
  field.submitButton = &accept;
  auto& later = plain_button(w, name, "Later", "LATER", at::later);
  bind(later.onClick, cm, "ClosePanel", {Value::of_object(&name)});
  // Overrides the hidden start given by message() when no name is saved. It is decided once, while
  // the garage is built.
  name.set_active(prefs::get_string("PlayerName", "").empty());
}

// The loading overlay of the city environments, and the scene loader's screen above
// everything else.
void build_loading_screens(Garage& g) {
  namespace at = layout::loading;
  World& w = g.w;
  CanvasManager& cm = g.cm;
  auto& mine = panel(w, *g.overlay, "Mine Loading", false);
  mine.get_component<ui::Image>()->color = {0, 0, 0, 1};
  caption(w, mine, "Text", "LOADING...", at::mine_text);
  cm.Mineloading = &mine;
  // No dimming is needed behind an opaque black panel, but the pop-up still keeps pointer and keys
  // from the garage.
  popup(mine, 0);

  auto& screen_canvas = canvas(w, "Loading Canvas", 30);
  // The loader sits on the canvas, which is not hidden here, while the screen it controls starts
  // inactive.
  auto& loader = screen_canvas.add_component<ui::SceneLoader>();
  auto& screen = panel(w, screen_canvas, "Loading Screen", false);
  screen.get_component<ui::Image>()->color = {0.01f, 0.02f, 0.04f, 1};
  popup(screen, 0);
  caption(w, screen, "Title", "LOADING", at::title);
  // Frame and bar share one rectangle, so the frame shows wherever the bar is not yet filled: at a
  // fillAmount of 0.25 it shows over the remaining three quarters.
  box(w, screen, "Bar Frame", at::bar, {0.15f, 0.17f, 0.22f, 1});
  auto& bar = box(w, screen, "Bar", at::bar, {0.95f, 0.6f, 0.1f, 1});
  // Starts empty to agree with the "0%" label.
  bar.fillAmount = 0;
  loader.screen = &screen;
  loader.bar = &bar;
  loader.percent = &caption(w, screen, "Percent", "0%", at::percent);
  cm.Loading = &loader;

  auto& classic = main_button(g, "Classic Menu");
  // Goes straight to the loader rather than through CanvasManager, which holds the same loader in
  // its Loading field.
  bind(classic.onClick, loader, "LoadScene", {Value::text("ClassicMenu")});
}

}  // namespace

// Run it once per garage: a second call would build every panel again and point CanvasManager at
// the new ones. No builder here uses another's result.
void build_messages(Garage& g) {
  build_exit_prompt(g);
  build_coins_received(g);
  build_not_enough_coins(g);
  build_name_prompt(g);
  build_loading_screens(g);
}

}  // namespace scenes::garage_scene
