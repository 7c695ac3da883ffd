// The start-up scene (build index 0): the persistent start-up component, the hand-over to the
// garage one second in, the ad manager (which tolerates a missing connection only here), and
// the intro with its timeline and skip button.
#include "game/core/Startanimation.h"
#include "game/core/TimeLineEvent.h"
#include "game/core/initialization.h"
#include "game/core/playtimeline.h"
#include "game/core/slpash.h"
#include "platform/anim/timeline.h"
#include "scenes/ads_pieces.h"
#include "scenes/menu_scenes.h"
#include "scenes/splash_layout.h"

namespace scenes {

namespace {

namespace layout = splash_layout;

// Length of the whole timeline in seconds, and also the end time of the title and tagline clips,
// so both stay until it finishes.
constexpr double kIntroSeconds = 32;

// Hands the objects that need wiring from build_intro to build_splash, which passes them on to the
// start-up component and the timeline.
struct Intro {
  SceneObject* root = nullptr;
  SceneObject* title = nullptr;
  SceneObject* tagline = nullptr;
  SceneObject* engine_start = nullptr;
  ui::Button* skip = nullptr;
};

// Builds everything under one root, so that a single object stands for the whole intro. Nothing is
// timed here: the caller attaches the clips and the skip button's action.
Intro build_intro(World& w, SceneObject& canvas) {
  Intro in;
  auto& root = object(w, "Intro", &canvas);
  root.add_component<ui::Widget>().size = layout::screen;
  in.root = &root;
  auto& title = label(w, root, "Title", "CITY RACER", layout::title);
  title.color = {0.98f, 0.62f, 0.1f, 1};
  in.title = &title.object();
  auto& tagline = label(w, root, "Tagline", "London  -  Shanghai  -  Cape Town", layout::tagline);
  in.tagline = &tagline.object();
  // Road markings sweeping under the title.
  for (int k = 0; k < layout::stripes; ++k) {
    auto& stripe = object(w, "Stripe " + std::to_string(k + 1), &root);
    auto& img = stripe.add_component<ui::Image>();
    img.size = layout::stripe_size;
    // Names count from 1 but positions from 0: the six stripes are centred at x = -700, -420,
    // -140, 140, 420 and 700, symmetric about the title.
    img.anchored_position = layout::stripe_at(k);
    img.color = {0.95f, 0.95f, 0.95f, 0.9f};
  }
  // The moment the engine starts in the intro: the timeline switches this object on.
  auto& engine_start = object(w, "Engine Start", &root);
  auto& engine_sound = engine_start.add_component<audio::SoundSource>();
  engine_sound.clip = "Intro Engine";
  auto& cue = engine_start.add_component<TimeLineEvent>();
  // The sound follows the cue's start and end events, so the length of the clip set in
  // build_splash decides how long the engine is heard.
  bind(cue.Onsatart, engine_sound, "Play");
  bind(cue.OnEnd, engine_sound, "Stop");
  in.engine_start = &engine_start;
  in.skip = &button(w, root, "Skip", "Skip", layout::skip);
  return in;
}

}  // namespace

void build_splash(World& w) {
  object(w, "initialization").add_component<initialization>();
  object(w, "Splash").add_component<slpash>().scene_name = "Garage";
  place_ad_manager(w);

  auto& c = canvas(w, "Canvas");
  auto& background = object(w, "Background", &c);
  auto& bg = background.add_component<ui::Image>();
  bg.size = layout::screen;
  bg.color = {0.06f, 0.07f, 0.1f, 1};

  // Built before the start-up component and the director, because both are given pointers to its
  // objects.
  Intro intro = build_intro(w, c);
  auto& game_start = panel(w, c, "Game Start", false, layout::game_start_panel);
  label(w, game_start, "Text", "Loading the garage...", layout::game_start_text);

  auto& anim = object(w, "Intro Animation").add_component<Startanimation>();
  anim.Animationobj = intro.root;
  anim.GameStart = &game_start;
  // Skipping goes through the same component that holds the intro root and the loading notice.
  bind(intro.skip->onClick, anim, "Skip");

  auto& timeline_obj = object(w, "Intro Timeline");
  auto& director = timeline_obj.add_component<anim::PlayableDirector>();
  director.duration = kIntroSeconds;
  // Each clip is an object with its start and end in seconds. The tagline follows the title by 0.4
  // s, and the engine cue lasts 3 s, from 0.2 to 3.2.
  director.clips = {
      {intro.title, 0, kIntroSeconds}, {intro.tagline, 0.4, kIntroSeconds}, {intro.engine_start, 0.2, 3.2}};
  // The three objects with clips start inactive, so that the timeline brings each in at its own
  // time. The stripes and the skip button have no clip and are left as they were built.
  for (auto* o : {intro.title, intro.tagline, intro.engine_start}) o->set_active(false);
  timeline_obj.add_component<playtimeline>().playdirect = &director;
}

}  // namespace scenes
