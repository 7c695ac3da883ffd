#include "platform/vehicle/car_effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/particles.h"
#include "platform/anim/skid_marks.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle.h"

namespace vehicle {

namespace {

using engine::Color;
using engine::Vec3;

// A tyre slides this many m/s beyond its grip before it smokes and marks the road.
constexpr float kSmokeSlide = 2.5f;
constexpr float kMarkSlide = 3;
constexpr float kMarkStep = 0.3f;     // metres a mark grows by before a new quad is laid
constexpr float kSprayFrom = 8;       // m/s (about 30 km/h): slower tyres throw nothing up
constexpr float kMistFrom = 20;       // m/s the road's own mist needs
constexpr float kMistShare = 0.12f;   // of the spray off the road, at the same speed
constexpr float kScrapeSpeed = 2.5f;  // m/s the body slides along what it touches before it sparks

anim::Particles& emitter(engine::World& w, engine::SceneObject& car, const char* name, anim::Blend blend,
                         int budget, Vec3 gravity, float drag) {
  auto& p = w.create_object(name, &car).add_component<anim::Particles>();
  p.blend = blend;
  p.budget = budget;
  p.gravity = gravity;
  p.drag = drag;
  return p;
}

// The objects named "Exhaust" under the car, one at the end of each pipe.
void find_pipes(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
  for (auto* c : o.children()) {
    if (c->name() == "Exhaust") out.push_back(c);
    find_pipes(*c, out);
  }
}

}  // namespace

float CarEffects::random() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void CarEffects::make_emitters() {
  made_ = true;
  seed_ ^= static_cast<std::uint32_t>(std::hash<std::string>{}(object().name())) | 1u;
  engine::World& w = world();
  engine::SceneObject& car = object();
  smoke_ = &emitter(w, car, "Tyre Smoke", anim::Blend::soft, 48, Vec3(0, 0.5f, 0), 1.5f);
  spray_ = &emitter(w, car, "Road Spray", anim::Blend::soft, 40, Vec3(0, -6, 0), 1.2f);
  auto& sparks = emitter(w, car, "Sparks", anim::Blend::glow, 40, Vec3(0, -9.8f, 0), 0.4f);
  sparks.stretch = 0.035f;
  sparks_ = &sparks;
  shimmer_ = &emitter(w, car, "Heat Shimmer", anim::Blend::soft, 16, Vec3(0, 0.8f, 0), 1.0f);

  // A flame at the end of each pipe; a car built without pipes gets one low at its back.
  std::vector<engine::SceneObject*> pipes;
  find_pipes(car, pipes);
  if (pipes.empty()) {
    auto& pipe = w.create_object("Exhaust", &car);
    pipe.set_local_position(Vec3(0.4f, 0.3f, -2.2f));
    pipes.push_back(&pipe);
  }
  for (auto* pipe : pipes)
    flames_.emplace_back(&w.create_object("Nitro Flame", pipe).add_component<anim::Flame>());
}

void CarEffects::update(const CarController& car, float dt) {
  if (!made_) make_emitters();
  // Paused (or frozen in time) the effects hold still with the race.
  if (!(dt > 0)) return;
  tyres(car, dt);
  scrapes(car, dt);
  exhaust(car, dt);
}

namespace {

struct AttachedEffects {
  explicit AttachedEffects(engine::World& world) {
    world.add_hook(engine::Hook::effects, [](engine::World& w) {
      if (anim::effects_share(w) <= 0) {
        // Turned off (the lowest quality): the flames go out with the rest.
        for (auto* f : w.find_components<anim::Flame>()) f->lit = false;
        return;
      }
      const float dt = static_cast<float>(w.time().delta);
      for (CarController* c : w.find_components<CarController>()) {
        if (!c->is_active_and_enabled()) continue;
        auto* e = c->object().get_component<CarEffects>();
        if (!e) e = &c->object().add_component<CarEffects>();
        if (e->enabled()) e->update(*c, dt);
      }
    });
  }
};

}  // namespace

void attach_effects(engine::World& world) {
  world.service<AttachedEffects>();
}

void CarEffects::tyre_smoke(Track& t, Vec3 contact, const Motion& m, float slide, float dt) {
  // Thicker the harder it slides; a wheel spinning on the spot smokes as much as a slide.
  t.smoke_owed += dt * 30 * std::clamp((slide - kSmokeSlide) / 8, 0.2f, 1.0f);
  for (; t.smoke_owed >= 1; t.smoke_owed -= 1) {
    anim::Particle p;
    p.position = contact + m.up * 0.15f + m.across * (0.3f * random() - 0.15f);
    p.velocity = m.velocity * 0.25f + m.up * (0.6f + 0.6f * random()) +
                 Vec3(random() - 0.5f, 0, random() - 0.5f) * 1.2f;
    p.life = 1.1f + 0.6f * random();
    p.size = 0.5f;
    p.grow = 1.3f;
    p.color = Color{0.86f, 0.86f, 0.88f, 0.42f};
    p.fade = Color{0.92f, 0.92f, 0.94f, 0};
    smoke_->emit(p);
  }
}

void CarEffects::skid_mark(Track& t, Vec3 contact, const Motion& m, float tyre_width, float slide) {
  const Vec3 lift = m.up * 0.03f;
  const Vec3 half = m.across * (tyre_width * 0.5f);
  if (slide > kMarkSlide) {
    const Vec3 left = contact - half + lift, right = contact + half + lift;
    if (!t.laying) {
      t.laying = true;
      t.left = left;
      t.right = right;
    } else if (glm::length(contact - (t.left + t.right) * 0.5f + lift) > kMarkStep) {
      anim::skid_marks(world()).lay({t.left, t.right, left, right, std::clamp(slide / 10, 0.35f, 0.8f)});
      t.left = left;
      t.right = right;
    }
  } else {
    t.laying = false;
  }
}

void CarEffects::tyre_spray(Track& t, Vec3 contact, const Motion& m, Spray kind, bool off, float dt) {
  t.spray_owed += dt * 28 * std::clamp((m.speed - kSprayFrom) / 25, 0.0f, 1.0f) * (off ? 1 : kMistShare);
  for (; t.spray_owed >= 1; t.spray_owed -= 1) {
    anim::Particle p;
    p.position = contact - m.fwd * 0.35f + m.up * 0.1f + m.across * (0.4f * random() - 0.2f);
    p.velocity = m.velocity * 0.55f - m.fwd * (1 + 2 * random()) + m.up * (1.5f + 1.5f * random()) +
                 m.across * (2 * random() - 1);
    p.life = 0.6f + 0.4f * random();
    p.size = 0.3f;
    p.grow = 1.1f;
    p.color = kind == Spray::snow ? Color{0.95f, 0.97f, 1, 0.6f} : Color{0.72f, 0.6f, 0.44f, 0.45f};
    if (!off) p.color.a *= 0.5f;
    p.fade = p.color;
    p.fade.a = 0;
    spray_->emit(p);
  }
}

void CarEffects::tyres(const CarController& car, float dt) {
  const engine::SceneObject& o = object();
  const glm::mat4 mat = o.world_matrix();
  Motion m{o.up(), o.right(), o.forward(), Vec3(0), 0};
  const WheelModel& model = changeable_wheels()[static_cast<std::size_t>(
      std::clamp(car.wheelModel, 0, static_cast<int>(changeable_wheels().size()) - 1))];
  if (auto* rb = o.get_component<physics::RigidBody>()) m.velocity = rb->velocity();
  m.speed = glm::length(m.velocity);
  const auto& wheels = car.wheels();
  const RoadSurface* surface = world().find_component<RoadSurface>();
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const WheelState& w = wheels[i];
    Track& t = tracks_[i];
    if (!w.grounded) {
      t.laying = false;
      continue;
    }
    const Vec3 contact(mat * glm::vec4(w.hardpoint - Vec3(0, w.length + model.radius, 0), 1));
    if (w.slide > kSmokeSlide && smoke_) tyre_smoke(t, contact, m, w.slide, dt);
    skid_mark(t, contact, m, model.width, w.slide);

    // Spray from the rear tyres only: the front ones throw theirs under the car.
    if (w.front || m.speed < kSprayFrom || !spray_) continue;
    // Off the road a tyre throws up what it rolls on; on it, only the road's light mist.
    const physics::Surface under = car.ground_surface(static_cast<int>(i));
    const bool off = under != physics::Surface::paved;
    const Spray kind = under == physics::Surface::snow  ? Spray::snow
                       : off                            ? Spray::dust
                       : surface && m.speed > kMistFrom ? surface->spray
                                                        : Spray::none;
    if (kind != Spray::none) tyre_spray(t, contact, m, kind, off, dt);
  }
}

void CarEffects::scrapes(const CarController& car, float dt) {
  if (!sparks_) return;
  // The contact the car's sounds hear: its hardest blow of the last frame.
  const ContactReading& touch = car.contact();
  if (!(touch.hardest > 0)) {
    sparks_owed_ = 0;
    return;
  }
  // What slides along the surface, not what presses into it, strikes the sparks.
  const float speed = glm::length(touch.slide);
  if (!(speed >= kScrapeSpeed)) return;
  const Vec3 dir = touch.slide / speed;
  sparks_owed_ += dt * std::min(220.0f, 18 * speed);
  for (; sparks_owed_ >= 1; sparks_owed_ -= 1) {
    anim::Particle p;
    p.position = touch.point + touch.normal * 0.05f;
    p.velocity = dir * speed * (0.3f + 0.4f * random()) + touch.normal * (1 + 2 * random()) +
                 Vec3(random() - 0.5f, 1 + random(), random() - 0.5f) * 2.5f;
    p.life = 0.3f + 0.3f * random();
    p.size = 0.07f;
    p.color = Color{1, 0.9f, 0.5f, 1};
    p.fade = Color{1, 0.35f, 0.05f, 0};
    sparks_->emit(p);
  }
}

void CarEffects::exhaust(const CarController& car, float dt) {
  const bool burning = car.input().boost;
  for (auto& ref : flames_) {
    anim::Flame* f = ref.get();
    if (!f) continue;
    f->lit = burning;
    // The flicker: each frame a little longer or shorter, and now and then a lick further out.
    f->length = 0.9f + 0.35f * random() + (random() < 0.12f ? 0.4f : 0);
    f->radius = 0.11f + 0.03f * random();
  }
  if (!burning || !shimmer_) {
    shimmer_owed_ = 0;
    return;
  }
  const engine::SceneObject& o = object();
  Vec3 velocity(0);
  if (auto* rb = o.get_component<physics::RigidBody>()) velocity = rb->velocity();
  shimmer_owed_ += dt * 24;
  for (; shimmer_owed_ >= 1; shimmer_owed_ -= 1) {
    anim::Particle p;
    const anim::Flame* f =
        flames_[static_cast<std::size_t>(random() * 0.999f * static_cast<float>(flames_.size()))].get();
    if (!f) break;
    // Past the end of the flame, where the hot air trails behind the car.
    p.position = f->object().position() - o.forward() * 0.9f;
    p.velocity = velocity * 0.6f - o.forward() * 2.0f + o.up() * 0.4f;
    p.life = 0.5f + 0.2f * random();
    p.size = 0.35f;
    p.grow = 0.9f;
    p.color = Color{1, 0.93f, 0.85f, 0.1f};
    p.fade = Color{1, 1, 1, 0};
    shimmer_->emit(p);
  }
}

ENGINE_REFLECT(CarEffects) {}

ENGINE_REFLECT(RoadSurface) {}

}  // namespace vehicle
