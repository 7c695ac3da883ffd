/*
 * Runs value tweens on scene objects. The public functions read the object's present value, pack
 * it with the goal into a Tween and hand it to the world's TweenRunner, whose advance steps the
 * list once per tween phase. A step turns elapsed time into linear progress, eases it, and lets
 * apply write the one channel the tween owns. Finished or cancelled tweens are only marked, then
 * swept out by advance, which runs completion callbacks last.
 */
#include "platform/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace anim {

float ease(Ease e, float t) {
  // The curves hold only on 0 to 1; in_quad, for one, would climb past its goal beyond 1.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (e) {
    case Ease::linear:
      return t;
    case Ease::in_quad:
      return t * t;
    case Ease::out_quad:
      // Fast first, slow at the end: half the time gives 0.5 * 1.5 = 0.75 of the way.
      return t * (2 - t);
    case Ease::in_out_quad:
      // The two halves meet at 0.5, where both formulas give 0.5; at 0.75 the second gives -1 +
      // 2.5 * 0.75 = 0.875.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::out_cubic: {
      // Shifted to run from -1 to 0, so the cube flattens out at the goal: t = 0.5 gives -0.125 +
      // 1 = 0.875.
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::in_out_sine:
      return 0.5f * (1 - std::cos(3.14159265f * t));
  }
  return t;
}

engine::Vec3 local_position(const engine::SceneObject& o) {
  if (auto* w = o.get_component<ui::Widget>())
    return engine::Vec3(w->anchored_position, o.local_position().z);
  return o.local_position();
}

void set_local_position(engine::SceneObject& o, engine::Vec3 p) {
  if (auto* w = o.get_component<ui::Widget>()) {
    w->anchored_position = engine::Vec2(p);
    // Only z goes to the transform; its x and y are written back unchanged, since the widget's
    // anchored position holds those two.
    o.set_local_position({o.local_position().x, o.local_position().y, p.z});
    return;
  }
  o.set_local_position(p);
}

namespace {

enum class Channel {
  local_x,
  local_y,
  local_z,
  local_position,
  position,
  local_rotation,
  scale_x,
  scale_y,
  scale_z,
  scale
};

// One running tween. Rotations use from_q and to_q, the other channels use from and to. The start
// value is fixed when the tween is created, not at its first step.
struct Tween {
  TweenId id = 0;
  engine::Ref<engine::SceneObject> target;
  Channel channel = Channel::local_position;
  engine::Vec3 from{0}, to{0};
  engine::Quat from_q{1, 0, 0, 0}, to_q{1, 0, 0, 0};
  float duration = 0;
  // A double, so that many small frame deltas add up with little rounding error.
  double elapsed = 0;
  std::uint64_t started_frame = 0;
  Ease easing = kDefaultEase;
  Done done;
  bool finished = false;
};

// Writes the value at progress k. For a single-axis channel the other axes are read from the
// object as it is now, not from the tween, so an x tween and a y tween on one object can run
// together without undoing each other.
void apply(Tween& t, engine::SceneObject& o, float k) {
  engine::Vec3 v = glm::mix(t.from, t.to, k);
  engine::Vec3 p = local_position(o), s = o.local_scale();
  switch (t.channel) {
    case Channel::local_x:
      set_local_position(o, {v.x, p.y, p.z});
      break;
    case Channel::local_y:
      set_local_position(o, {p.x, v.y, p.z});
      break;
    case Channel::local_z:
      set_local_position(o, {p.x, p.y, v.z});
      break;
    case Channel::local_position:
      set_local_position(o, v);
      break;
    case Channel::position:
      o.set_position(v);
      break;
    case Channel::local_rotation:
      o.set_local_rotation(glm::slerp(t.from_q, t.to_q, k));
      break;
    case Channel::scale_x:
      o.set_local_scale({v.x, s.y, s.z});
      break;
    case Channel::scale_y:
      o.set_local_scale({s.x, v.y, s.z});
      break;
    case Channel::scale_z:
      o.set_local_scale({s.x, s.y, v.z});
      break;
    case Channel::scale:
      o.set_local_scale(v);
      break;
  }
}

// The tweens of one world, stepped in its tween phase.
class TweenRunner {
 public:
  explicit TweenRunner(engine::World& world) : world_(world) {
    // The hook captures this, so the runner must stay at its address for as long as the world can
    // call it.
    world.add_hook(engine::Hook::tweens, [this](engine::World&) { advance(); });
  }

  TweenId add(Tween t) {
    // Ids count up from 1, so 0 is never handed out and can mean no tween.
    t.id = ++last_id_;
    t.started_frame = world_.time().frame;
    tweens_.push_back(std::move(t));
    return last_id_;
  }

  // Marks only; the next advance skips the tween and sweeps it out. Once a tween has taken its
  // last step its callback is already queued, and a cancel from another callback no longer holds
  // it back.
  void cancel(TweenId id) {
    for (auto& t : tweens_)
      if (t.id == id) t.finished = true;
  }
  void cancel_all(const engine::SceneObject& o) {
    for (auto& t : tweens_)
      if (t.target.get() == &o) t.finished = true;
  }
  bool is_tweening(const engine::SceneObject& o) const {
    // Marked tweens can stay in the list until the next sweep, so they must be left out here and
    // in running.
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return !t.finished && t.target.get() == &o; });
  }
  std::size_t running() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.finished; }));
  }

 private:
  void advance() {
    const auto& time = world_.time();
    // Callbacks may start new tweens (the list grows) or cancel old ones: walk by index, and
    // call them after the step so a callback sees every tween of this frame applied.
    std::vector<Done> completed;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
      Tween& t = tweens_[i];
      // A tween started in frame 10 is passed over in frame 10's phase and first moves in frame
      // 11, so time that passed before it began is not charged to it.
      if (t.finished || t.started_frame == time.frame) continue;
      auto* o = t.target.get();
      if (!o) {
        t.finished = true;
        continue;
      }
      t.elapsed += time.delta;
      // A zero duration counts as complete on the first step, which also avoids dividing by zero.
      float linear = t.duration <= 0 ? 1.0f : static_cast<float>(t.elapsed / t.duration);
      // Summed deltas can end a hair short: three steps of 0.1 against 0.3f give about 0.9999999.
      // Snapping to 1 saves an extra frame for an invisible remainder.
      if (linear >= 1 - 1e-6f) linear = 1;
      // The last step bypasses the curve and passes exactly 1, so the object lands on its goal
      // without rounding from the easing.
      apply(t, *o, linear >= 1 ? 1.0f : ease(t.easing, linear));
      if (linear >= 1) {
        t.finished = true;
        if (t.done) completed.push_back(std::move(t.done));
      }
    }
    // Swept before the callbacks run, so they find this frame's finished tweens gone and may add
    // to the list freely, as nothing is walking it any more.
    std::erase_if(tweens_, [](const Tween& t) { return t.finished; });
    for (auto& d : completed) d();
  }

  engine::World& world_;
  std::vector<Tween> tweens_;
  TweenId last_id_ = 0;
};

TweenRunner& runner(engine::World& w) {
  return w.service<TweenRunner>();
}

TweenId start(engine::SceneObject& o, Channel c, engine::Vec3 from, engine::Vec3 to, float seconds, Done done,
              Ease e) {
  Tween t;
  t.target = &o;
  t.channel = c;
  t.from = from;
  t.to = to;
  // An infinite, NaN or negative duration becomes 0: the tween then jumps to its goal on its first
  // step and still calls its callback.
  t.duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  t.easing = e;
  t.done = std::move(done);
  return runner(o.world()).add(std::move(t));
}

}  // namespace

TweenId move_local_x(engine::SceneObject& o, float x, float s, Done d, Ease e) {
  // The present y and z only fill out the goal vector; the local_x channel writes x alone.
  auto p = local_position(o);
  return start(o, Channel::local_x, p, {x, p.y, p.z}, s, std::move(d), e);
}
TweenId move_local_y(engine::SceneObject& o, float y, float s, Done d, Ease e) {
  auto p = local_position(o);
  return start(o, Channel::local_y, p, {p.x, y, p.z}, s, std::move(d), e);
}
TweenId move_local_z(engine::SceneObject& o, float z, float s, Done d, Ease e) {
  auto p = local_position(o);
  return start(o, Channel::local_z, p, {p.x, p.y, z}, s, std::move(d), e);
}
TweenId move_local(engine::SceneObject& o, engine::Vec3 to, float s, Done d, Ease e) {
  return start(o, Channel::local_position, local_position(o), to, s, std::move(d), e);
}
TweenId move(engine::SceneObject& o, engine::Vec3 to, float s, Done d, Ease e) {
  return start(o, Channel::position, o.position(), to, s, std::move(d), e);
}
// Builds its Tween here because start carries vectors, not quaternions. A quaternion and its
// negative are the same rotation, so flipping the goal's sign changes only the path slerp takes,
// not where it ends.
TweenId rotate_local(engine::SceneObject& o, engine::Vec3 euler, float s, Done d, Ease e) {
  Tween t;
  t.target = &o;
  t.channel = Channel::local_rotation;
  t.from_q = o.local_rotation();
  t.to_q = engine::quat_from_euler(euler);
  // The short way round: both quaternions in the same hemisphere.
  if (glm::dot(t.from_q, t.to_q) < 0) t.to_q = -t.to_q;
  t.duration = std::isfinite(s) ? std::max(0.0f, s) : 0.0f;
  t.easing = e;
  t.done = std::move(d);
  return runner(o.world()).add(std::move(t));
}
TweenId scale_x(engine::SceneObject& o, float x, float s, Done d, Ease e) {
  auto v = o.local_scale();
  return start(o, Channel::scale_x, v, {x, v.y, v.z}, s, std::move(d), e);
}
TweenId scale_y(engine::SceneObject& o, float y, float s, Done d, Ease e) {
  auto v = o.local_scale();
  return start(o, Channel::scale_y, v, {v.x, y, v.z}, s, std::move(d), e);
}
TweenId scale_z(engine::SceneObject& o, float z, float s, Done d, Ease e) {
  auto v = o.local_scale();
  return start(o, Channel::scale_z, v, {v.x, v.y, z}, s, std::move(d), e);
}
TweenId scale(engine::SceneObject& o, engine::Vec3 to, float s, Done d, Ease e) {
  return start(o, Channel::scale, o.local_scale(), to, s, std::move(d), e);
}

// Ids are counted separately in each world, so an id means something only together with the world
// that issued it.
void cancel(engine::World& world, TweenId id) {
  runner(world).cancel(id);
}
void cancel_all(engine::SceneObject& o) {
  runner(o.world()).cancel_all(o);
}
bool is_tweening(const engine::SceneObject& o) {
  return runner(o.world()).is_tweening(o);
}
// Includes tweens that were just started and have not taken a step yet.
std::size_t running_tweens(engine::World& world) {
  return runner(world).running();
}

}  // namespace anim
