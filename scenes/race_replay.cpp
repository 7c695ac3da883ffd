/*
 * Wires a race scene to its replay and to the best-run car. place_race_replay builds the holder
 * object with both components and their HUD labels, then binds race events to them by method name:
 * lap crossings, the HUD and pause buttons, completion and failure. It also hands the world's
 * replay session a description of each level, in which course_hash stands for the course's layout
 * and rules. The frame's HUD, level and level roots must already be built, because buttons and lap
 * lines are looked up by name.
 */
#include "scenes/race_replay.h"

#include <bit>

#include "game/race/LapLineCrossing.h"
#include "game/replay/BestRunCar.h"
#include "game/replay/RaceReplay.h"
#include "game/replay/race_session.h"
#include "platform/render/camera.h"
#include "scenes/race_hud_layout.h"
#include "scenes/scenery.h"

namespace scenes {

namespace {

// Running hash: each byte is XORed in before the multiply, so the order of the bytes matters as
// well as their values.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(p)[i];
      h *= 1099511628211ull;
    }
  }
  // Feeds the four bytes as they lie in memory, so the result depends on the machine's byte order.
  void number(std::uint32_t v) { bytes(&v, sizeof v); }
};

// Gives null for a null parent, a missing name or an object without a button, so callers test just
// the final result.
ui::Button* button_in(SceneObject* under, std::string_view name) {
  SceneObject* o = under ? under->find_descendant(name) : nullptr;
  return o ? o->get_component<ui::Button>() : nullptr;
}

}  // namespace

bool is_lap_race(Race race) {
  return race == Race::lap_vs2 || race == Race::lap_vs1 || race == Race::lap_alone;
}

// Coordinates go in by bit pattern, without rounding, so even a tiny shift of a point feeds
// different bytes. A Course field not fed in here can change without altering the hash.
std::uint64_t course_hash(const Course& c) {
  Fnv h;
  h.bytes(c.scene.data(), c.scene.size());
  h.number(static_cast<std::uint32_t>(c.level));
  h.number(static_cast<std::uint32_t>(c.race));
  h.number(static_cast<std::uint32_t>(c.countdown));
  h.number(static_cast<std::uint32_t>(c.seconds));
  for (const auto& p : c.points) {
    h.number(std::bit_cast<std::uint32_t>(p.x));
    h.number(std::bit_cast<std::uint32_t>(p.y));
  }
  return h.h;
}

// Returns a copy of the first course with that level number, or nothing if none matches.
std::optional<Course> find_course(const std::string& scene, int level) {
  for (const auto& c : courses_of(scene))
    if (c.level == level) return c;
  return std::nullopt;
}

void begin_race_recording(World& w, const std::string& scene) {
  replay::session(w).begin(scene);
}

void place_race_replay(World& w, RaceFrame& f, const std::string& scene,
                       const std::vector<engine::Ref<SceneObject>>& roots) {
  auto& holder = object(w, "Race Replay");
  auto& link = holder.add_component<RaceReplay>();

  auto& banner = label(w, *f.hud, "Replay Banner", "REPLAY", race_hud_layout::hud::replay_banner);
  banner.color = {1, 0.85f, 0.3f, 1};
  banner.object().set_active(false);
  link.banner = &banner.object();

  // The best-run car's gap at the lap line, under the minimap, clear of the bands the middle
  // of the HUD shows.
  auto& best = holder.add_component<BestRunCar>();
  best.layer = kBestRunLayer;
  auto& gap = label(w, *f.hud, "Best Run Gap", "", race_hud_layout::hud::best_run_gap);
  anchor_to(gap, Vec2(1, 1));
  gap.object().set_active(false);
  best.gap = &gap;
  // Only the main view shows it: not the minimap, not the overview.
  for (const auto& o : w.objects())
    if (o->name() != "Main Camera")
      for (auto* cam : o->get_components<render::Camera>()) cam->cullingMask &= ~(1u << kBestRunLayer);

  const auto courses = courses_of(scene);
  std::vector<replay::LevelInfo> levels;
  // Roots and courses pair up by index, and the loop ends with the shorter list: 3 roots and 5
  // courses describe 3 levels.
  for (std::size_t i = 0; i < roots.size() && i < courses.size(); ++i) {
    const Course& c = courses[i];
    // Added before the lap-line check below, so distance races and levels with no lap line are
    // still described.
    levels.push_back({roots[i], c.level, course_hash(c), is_lap_race(c.race)});
    SceneObject* lap_line = roots[i] ? roots[i]->child("Lap Line") : nullptr;
    if (!lap_line || !is_lap_race(c.race)) continue;
    // The player's laps as the race counts them: forward crossings only.
    for (auto* child : lap_line->children())
      for (auto* crossing : child->get_components<LapLineCrossing>())
        if (!crossing->car) {
          bind(crossing->OnLap, link, "LapLine");
          bind(crossing->OnLap, best, "LapLine");
        }
  }

  ui::Button* nitro = button_in(f.hud, "Nitro Button");
  ui::Button* pause = button_in(f.hud, "Pause Button");
  ui::Button* resume = button_in(f.ui->pause.get(), "Resume");
  if (nitro) bind(nitro->onClick, link, "Nitro");
  if (pause) bind(pause->onClick, link, "Pause");
  if (resume) bind(resume->onClick, link, "Resume");
  bind(f.level->Oncomplete, link, "Complete");
  bind(f.level->onfail, link, "Fail");
  // Comes last because the list is moved away here; the buttons may be null.
  replay::session(w).describe(std::move(levels), nitro, pause, resume);
}

}  // namespace scenes
