/*
 * Runs a particle component on a fixed ring of slots. Each frame on_frame lets the chosen show
 * emit what is due, then ages and moves the whole pool, so new particles take their first step in
 * the frame that made them. Emission goes through emit, which first fits the pool to the budget
 * and the world's effects share.
 */
#include "platform/anim/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace anim {

float effects_share(engine::World& world) {
  return world.service<EffectsSetting>().share;
}

void set_effects_share(engine::World& world, float share) {
  // Clamp would let NaN through, so a share that is not finite becomes 0.
  world.service<EffectsSetting>().share = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0;
}

void ParticlePool::set_capacity(int n) {
  n = std::max(n, 0);
  if (n == capacity()) return;
  slots_.resize(static_cast<std::size_t>(n));
  if (next_ >= slots_.size()) next_ = 0;
  // Shrinking may cut off live particles, so the count is taken afresh.
  alive_ = static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Particle& p) { return p.alive(); }));
}

bool ParticlePool::spawn(const Particle& p) {
  if (slots_.empty()) return false;
  Particle& slot = slots_[next_];
  next_ = (next_ + 1) % slots_.size();
  // Must run before the slot is overwritten: a live particle replacing a live one adds 0,
  // replacing a dead one adds 1.
  alive_ += (p.alive() ? 1 : 0) - (slot.alive() ? 1 : 0);
  slot = p;
  return true;
}

void ParticlePool::step(float dt, engine::Vec3 gravity, float drag) {
  int alive = 0;
  // With drag 2 and dt 0.1, 0.8 of the velocity stays; the floor at 0 keeps a long frame from
  // reversing it.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : slots_) {
    if (!p.alive()) continue;
    p.age += dt;
    // Ageing may just have ended this one, which is then neither moved nor counted.
    if (!p.alive()) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.size = std::max(0.0f, p.size + p.grow * dt);
    ++alive;
  }
  alive_ = alive;
}

void Particles::Play() {
  playing = true;
  ++plays;
  show_time_ = 0;
  next_burst_ = 0;
}

void Particles::Stop() {
  // Particles already in the air live on, because on_frame steps the pool whether or not this is
  // playing.
  playing = false;
}

bool Particles::emit(const Particle& p) {
  const float share = effects_share(world());
  // Budget 200 at share 0.25 gives 50 slots; a changed budget or share takes hold at the next
  // emission.
  pool_.set_capacity(static_cast<int>(std::lround(static_cast<float>(std::max(budget, 0)) * share)));
  return pool_.spawn(p);
}

float Particles::random() {
  // xorshift: small, and the same show every time.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void Particles::on_frame() {
  const float dt = static_cast<float>(time().delta);
  if (playing && show != Show::none && effects_share(world()) > 0) run_show(dt);
  if (pool_.alive() > 0 && dt > 0) pool_.step(dt, gravity, drag);
}

namespace {

const engine::Color kShowColors[] = {{1, 0.3f, 0.25f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.9f, 0.4f, 1},
                                     {0.3f, 0.6f, 1, 1},  {0.9f, 0.4f, 1, 1}, {1, 1, 1, 1}};

}  // namespace

void Particles::burst(engine::Vec3 centre) {
  // The product stays below 6, so cutting it to an int gives an index from 0 to 5.
  const engine::Color c = kShowColors[static_cast<int>(random() * 5.99f)];
  const engine::Color c2 = kShowColors[static_cast<int>(random() * 5.99f)];
  constexpr int kSparks = 40;
  Particle flash;
  flash.position = centre;
  flash.life = 0.25f;
  flash.size = 4;
  flash.color = engine::Color{1, 0.95f, 0.85f, 0.9f};
  flash.fade = engine::Color{c.r, c.g, c.b, 0};
  // A refusal means the pool has no slots, so the sparks would be refused too.
  if (!emit(flash)) return;
  for (int i = 0; i < kSparks; ++i) {
    // Evenly over a sphere, so the burst reads as a round shell.
    const float z = 2 * random() - 1, a = 6.2831853f * random();
    // Radius of the sphere's slice at height z: 0.6 gives 0.8.
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Particle p;
    p.position = centre;
    p.velocity = engine::Vec3(r * std::cos(a), z, r * std::sin(a)) * (12 + 4 * random());
    p.life = 1.3f + 0.6f * random();
    p.size = 0.8f;
    p.grow = -0.3f;
    p.color = i % 3 == 0 ? c2 : c;
    p.fade = engine::Color{p.color.r, p.color.g * 0.6f, p.color.b * 0.4f, 0};
    emit(p);
  }
}

void Particles::run_show(float dt) {
  if (duration > 0 && show_time_ > duration) return;
  show_time_ += dt;
  const engine::SceneObject& at = around ? *around : object();
  engine::Vec3 fwd = at.forward();
  fwd.y = 0;
  // Looking almost straight up or down leaves too little to normalise, so world z stands in.
  fwd = glm::length(fwd) > 0.1f ? glm::normalize(fwd) : engine::Vec3(0, 0, 1);
  const engine::Vec3 side(fwd.z, 0, -fwd.x);
  const engine::Vec3 base = at.position();
  if (show == Show::fireworks) {
    next_burst_ -= dt;
    // Each interval is added to what is left over, so a long frame catches up on the bursts it
    // missed.
    while (next_burst_ <= 0) {
      next_burst_ += 0.3f + 0.3f * random();
      // Ahead of what it goes off around and above it, within the view of a camera there.
      burst(base + fwd * (30 + 14 * random()) + side * (22 * random() - 11) +
            engine::Vec3(0, 3 + 5 * random(), 0));
    }
    return;
  }
  // Confetti: a steady fall of paper over the place, fluttering sideways.
  next_burst_ -= dt;
  while (next_burst_ <= 0) {
    // About 90 pieces a second whatever the frame rate: a frame of 0.1 s drops about nine.
    next_burst_ += 1.0f / 90;
    Particle p;
    p.position =
        base + fwd * (5 + 10 * random()) + side * (14 * random() - 7) + engine::Vec3(0, 3 + 3 * random(), 0);
    p.velocity = engine::Vec3(2 * random() - 1, -1.2f - random(), 2 * random() - 1);
    p.life = 3.5f + random();
    p.size = 0.2f;
    p.color = kShowColors[static_cast<int>(random() * 5.99f)];
    p.fade = p.color;
    p.fade.a = 0.6f;
    if (!emit(p)) return;
  }
}

ENGINE_REFLECT(Particles) {
  t.field("playing", &Particles::playing)
      .field("plays", &Particles::plays)
      .field("budget", &Particles::budget)
      .field("drag", &Particles::drag)
      .field("stretch", &Particles::stretch)
      .field("duration", &Particles::duration)
      .field("around", &Particles::around)
      .property("alive", [](Particles& p) { return p.pool().alive(); })
      .op("Play", &Particles::Play)
      .op("Stop", &Particles::Stop);
}

}  // namespace anim
