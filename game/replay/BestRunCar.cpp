/*
 * Loads the level's best run, moves a see-through car along its path and shows the time gap at lap
 * lines. Setup is tried each frame until the session is racing and knows its level, then runs
 * once. After that the race time picks the two recorded poses to blend, and LapLine compares the
 * same clock with the stored lap times. Without a best run there is no car and no gap text.
 */
#include "game/replay/BestRunCar.h"

#include <cmath>
#include <cstdio>

#include "game/replay/best_runs.h"
#include "game/replay/race_session.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/vehicle.h"

namespace {

const engine::Color kAhead{0.3f, 1, 0.45f, 1};
const engine::Color kBehind{1, 0.4f, 0.35f, 1};

// The car the best run was driven in, as the race read it.
int car_of(const replay::Recording& run) {
  for (const auto& v : run.stored)
    if (v.key == "selectedcar" && v.value)
      if (const int* i = std::get_if<int>(&*v.value)) return *i;
  return 0;
}

}  // namespace

void BestRunCar::set_up() {
  auto& session = replay::session(world());
  const replay::LevelInfo* level = session.level();
  if (!session.racing() || !level) return;  // until the scene shows its level
  // Set before the checks that can give up, so a missing run or a switched-off setting is not
  // looked up again each frame.
  set_up_ = true;
  if (gap) gap->object().set_active(false);
  if (session.playing() || !level->laps || prefs::get_int("BestRunCar", 1) == 0) return;
  const std::string& data = world().device().persistent_data_path;
  if (data.empty()) return;
  std::string why;
  best_ = replay::load_best_run(data, session.current().scene, level->index, level->course_hash, &why);
  // A level with no best run yet leaves why empty, so only a file that was found and rejected is
  // logged.
  if (!why.empty()) engine::log_warning(why + "; not shown", "best run");
  if (!best_) return;

  vehicle::CarSpec look;
  look.name = "Best Run Car";
  look.model = car_of(*best_);
  look.paint = {1, 0.85f, 0.35f, 1};
  look.layer = layer;
  world().build([&] { car = &vehicle::build_car_look(world(), look); });
  // Walks the car and all its descendants with a stack, so the parts below the root turn
  // see-through too.
  std::vector<engine::SceneObject*> parts{car.get()};
  while (!parts.empty()) {
    engine::SceneObject* o = parts.back();
    parts.pop_back();
    for (auto* r : o->get_components<render::MeshRenderer>()) {
      r->color.a = opacity;
      r->castShadows = false;
    }
    parts.insert(parts.end(), o->children().begin(), o->children().end());
  }
}

void BestRunCar::follow(double t) {
  const auto& path = best_->path;
  // Past the last pose the car is hidden rather than left standing on the course.
  if (t > path.back().time) {
    car->set_active(false);
    return;
  }
  while (at_ + 1 < path.size() && path[at_ + 1].time <= t) ++at_;
  // The index only moves forward, so each frame resumes the search where the last one stopped;
  // this relies on race time not running back.
  const replay::Pose& a = path[at_];
  const replay::Pose& b = at_ + 1 < path.size() ? path[at_ + 1] : a;
  const float span = b.time - a.time;
  // Poses at 1.0 and 1.5 seconds with t at 1.2 give u = 0.4. On the last pose both ends are the
  // same and the span is 0, which must not be divided by.
  const float u = span > 0 ? static_cast<float>(std::clamp((t - a.time) / span, 0.0, 1.0)) : 0.0f;
  const engine::Vec3 pa(a.position[0], a.position[1], a.position[2]);
  const engine::Vec3 pb(b.position[0], b.position[1], b.position[2]);
  const engine::Quat qa(a.rotation[0], a.rotation[1], a.rotation[2], a.rotation[3]);
  const engine::Quat qb(b.rotation[0], b.rotation[1], b.rotation[2], b.rotation[3]);
  car->set_position(pa + (pb - pa) * u);
  car->set_rotation(glm::slerp(qa, qb, u));
  car->set_active(true);
}

void BestRunCar::on_frame() {
  if (!set_up_) set_up();
  auto& session = replay::session(world());
  const double t = session.race_time();
  // A negative gap_until_ means that no text is waiting to be hidden.
  if (gap && gap_until_ >= 0 && t >= gap_until_) {
    gap->object().set_active(false);
    gap_until_ = -1;
  }
  if (best_ && car) follow(t);
}

void BestRunCar::LapLine() {
  if (!best_ || !gap) return;
  const std::size_t k = static_cast<std::size_t>(crossings_++);
  // Crossings beyond the laps of the best run have nothing to compare with and show nothing.
  if (k >= best_->laps.size()) return;
  const double t = replay::session(world()).race_time();
  const double d = t - best_->laps[k];
  char text[64];
  // The sign is written separately from the size: 61.5 against 62.25 gives d = -0.75 and "BEST RUN
  // -0.75 S".
  std::snprintf(text, sizeof text, "BEST RUN %s%.2f S", d < 0 ? "-" : "+", std::fabs(d));
  gap->text = text;
  gap->color = d < 0 ? kAhead : kBehind;
  gap->object().set_active(true);
  gap_until_ = t + gapSeconds;
}

ENGINE_REFLECT(BestRunCar) {
  t.field("gap", &BestRunCar::gap)
      .field("gapSeconds", &BestRunCar::gapSeconds)
      .field("layer", &BestRunCar::layer)
      .field("opacity", &BestRunCar::opacity)
      .field("car", &BestRunCar::car)
      .field("crossings", &BestRunCar::crossings_)
      .op("LapLine", &BestRunCar::LapLine);
}
