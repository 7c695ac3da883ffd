#pragma once
// What a car throws off as it drives, read from its controller after each frame: smoke where a
// tyre slides or spins, skid marks behind it, spray at speed, sparks where the body scrapes
// something fixed, and a flame with a heat shimmer at the exhaust while the nitro burns.
//
// The window attaches the effects to its world; a headless world never does, so its cars carry
// nothing of them and spend nothing on them. Attached, each car gets its CarEffects the first
// frame it drives with the world's effects share above 0, and its emitters with it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class World;
}

namespace anim {
class Flame;
class Particles;
}  // namespace anim

namespace vehicle {

class CarController;

// What the tyres throw up at speed.
enum class Spray { none, dust, snow };

// What the road itself gives the tyres to throw up at speed, as a light mist (the snow dusting
// the Winter road): one in the scene, on the level shown. Off the road the tyres throw what
// they roll on, dust off gravel and snow off snow, whatever this says.
class RoadSurface : public engine::Component {
  ENGINE_COMPONENT(RoadSurface)
  Spray spray = Spray::none;
};

class CarEffects : public engine::Component {
  ENGINE_COMPONENT(CarEffects)
  // One frame's effects of the car it is on; the attached effects call it.
  void update(const CarController& car, float dt);

 private:
  void make_emitters();
  void tyres(const CarController& car, float dt);
  // The car's axes and velocity this frame, which each tyre's effects start from.
  struct Motion {
    engine::Vec3 up{0}, across{0}, fwd{0}, velocity{0};
    float speed = 0;
  };
  struct Track;
  // One grounded tyre's smoke, skid mark and spray, at its contact with the ground.
  void tyre_smoke(Track& t, engine::Vec3 contact, const Motion& m, float slide, float dt);
  void skid_mark(Track& t, engine::Vec3 contact, const Motion& m, float tyre_width, float slide);
  void tyre_spray(Track& t, engine::Vec3 contact, const Motion& m, Spray kind, bool off, float dt);
  void scrapes(const CarController& car, float dt);
  void exhaust(const CarController& car, float dt);
  float random();  // 0 to 1, the car's own sequence: effects never touch the game's

  bool made_ = false;
  engine::Ref<anim::Particles> smoke_, spray_, sparks_, shimmer_;
  std::vector<engine::Ref<anim::Flame>> flames_;  // one at each exhaust pipe
  struct Track {
    bool laying = false;  // a mark is being laid: the next one joins it
    engine::Vec3 left{0}, right{0};
    float smoke_owed = 0, spray_owed = 0;
  };
  std::array<Track, 4> tracks_{};
  float sparks_owed_ = 0, shimmer_owed_ = 0;
  std::uint32_t seed_ = 0x2545f491u;
};

// From the next frame on, the world's cars throw off their effects (within its effects share).
void attach_effects(engine::World& world);

}  // namespace vehicle
