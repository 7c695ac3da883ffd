#pragma once
// Tyre marks on the road: quads laid flat where a tyre slid, kept in a ring so that once the
// budget is full each new mark takes the place of the oldest.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace anim {

struct SkidQuad {
  // Where the mark began (its left and right edge) and where it ended.
  engine::Vec3 from_left{0}, from_right{0}, to_left{0}, to_right{0};
  float strength = 0;  // 0 to 1: how dark it is
};

class SkidRing {
 public:
  explicit SkidRing(int capacity = 0) { set_capacity(capacity); }
  // A new capacity starts the ring over.
  void set_capacity(int n);
  int capacity() const { return static_cast<int>(quads_.size()); }
  int count() const { return count_; }
  // False (nothing kept) when the capacity is 0.
  bool lay(const SkidQuad& q);
  // Oldest first: i from 0 to count() - 1.
  const SkidQuad& at(int i) const;
  std::uint64_t laid() const { return laid_; }  // every quad ever laid

 private:
  std::vector<SkidQuad> quads_;
  int next_ = 0, count_ = 0;
  std::uint64_t laid_ = 0;
};

class SkidMarks : public engine::Component {
  ENGINE_COMPONENT(SkidMarks)
  int budget = 600;  // quads kept with the whole effects share

  // Within the world's share of the budget; false when marks are off.
  bool lay(const SkidQuad& q);
  const SkidRing& ring() const { return ring_; }

 private:
  SkidRing ring_;
};

// The marks of the scene: the object "Skid Marks" at its root, made on first use.
SkidMarks& skid_marks(engine::World& world);

// A flame along its object's backward axis (-z), as two cones: a hot core inside a longer one.
class Flame : public engine::Component {
  ENGINE_COMPONENT(Flame)
  bool lit = false;
  float length = 0.7f;  // metres of the outer cone; the core is half as long
  float radius = 0.1f;  // metres at the base
  engine::Color core{0.65f, 0.8f, 1, 1};
  engine::Color outer{1, 0.5f, 0.15f, 0.9f};
};

}  // namespace anim
