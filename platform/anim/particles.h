#pragma once
// Particle effects: pooled particles that emitters spawn in world space and the window draws as
// soft camera-facing quads. Nothing is spawned until something draws them: the world's
// EffectsSetting says how much of each effect's budget may be alive, and it starts at none, so
// a headless world spends nothing on effects.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace anim {

// How much of each effect's budget may be alive in a world: 0 (the start) spawns nothing, as
// headless and at the lowest render quality; 1 the whole budget. The window sets it every frame
// from the render quality.
struct EffectsSetting {
  explicit EffectsSetting(engine::World&) {}
  float share = 0;
};
float effects_share(engine::World& world);
void set_effects_share(engine::World& world, float share);

// Soft particles (smoke, dust, confetti) cover what is behind them; glowing ones (sparks,
// fireworks, flame) add their light to it.
enum class Blend { soft, glow };

struct Particle {
  engine::Vec3 position{0}, velocity{0};
  float age = 0, life = 0;  // seconds; dead once age reaches life
  float size = 0.5f;        // metres across at birth
  float grow = 0;           // metres across gained per second
  engine::Color color{1, 1, 1, 1};
  engine::Color fade{1, 1, 1, 0};  // the colour it turns into by the end of its life
  bool alive() const { return age < life; }
};

// A fixed number of particles, reused in turn: a spawn takes the slot spawned longest ago,
// which is the first to die when the lives are alike, so an effect never holds more than its
// capacity and never allocates while it plays.
class ParticlePool {
 public:
  explicit ParticlePool(int capacity = 0) { set_capacity(capacity); }
  // Keeps the particles that fit; 0 lets all of them go.
  void set_capacity(int n);
  int capacity() const { return static_cast<int>(slots_.size()); }
  int alive() const { return alive_; }
  // False (and nothing kept) when the capacity is 0.
  bool spawn(const Particle& p);
  // Ages and moves every live particle: gravity in m/s², drag as the share of speed lost a second.
  void step(float dt, engine::Vec3 gravity, float drag);
  const std::vector<Particle>& slots() const { return slots_; }

 private:
  std::vector<Particle> slots_;
  std::size_t next_ = 0;
  int alive_ = 0;
};

// A celebration a Particles component sets off by itself while it plays.
enum class Show { none, fireworks, confetti };

class Particles : public engine::Component {
  ENGINE_COMPONENT(Particles)
  bool playing = false;
  int plays = 0;
  void Play();
  void Stop();

  Blend blend = Blend::soft;
  int budget = 64;          // most particles alive at once with the whole share
  engine::Vec3 gravity{0};  // m/s² on every particle
  float drag = 0;           // share of its speed a particle loses a second
  float stretch = 0;        // seconds of its motion a particle is drawn along (sparks); 0 round
  Show show = Show::none;   // what it sets off by itself while playing
  float duration = 10;      // seconds a show goes on after Play
  engine::Ref<engine::SceneObject> around;  // a show goes off around this object, else the emitter

  // Spawns a particle within the world's share of the budget; false when none may be.
  bool emit(const Particle& p);
  const ParticlePool& pool() const { return pool_; }

  void on_frame() override;

 private:
  void run_show(float dt);
  void burst(engine::Vec3 centre);
  float random();  // 0 to 1, the emitter's own sequence: effects never touch the game's

  ParticlePool pool_;
  float show_time_ = 0, next_burst_ = 0;
  std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace anim
