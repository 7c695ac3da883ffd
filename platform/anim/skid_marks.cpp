/*
 * Marks pass through a ring resized to the world's current effects share before each lay,
 * overwriting the oldest quad once full.
 */
#include "platform/anim/skid_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/particles.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace anim {

void SkidRing::set_capacity(int n) {
  n = std::max(n, 0);
  // SkidMarks::lay calls this for each quad; without the early return every mark would wipe the
  // earlier ones.
  if (n == capacity()) return;
  quads_.assign(static_cast<std::size_t>(n), SkidQuad{});
  next_ = 0;
  count_ = 0;
}

bool SkidRing::lay(const SkidQuad& q) {
  if (quads_.empty()) return false;
  quads_[static_cast<std::size_t>(next_)] = q;
  next_ = (next_ + 1) % capacity();
  count_ = std::min(count_ + 1, capacity());
  ++laid_;
  return true;
}

const SkidQuad& SkidRing::at(int i) const {
  // The oldest sits where the next one goes once the ring has wrapped.
  const int first = count_ < capacity() ? 0 : next_;
  // With capacity 4 after 6 lays, next_ is 2: at(0) reads slot 2, at(3) slot 1.
  return quads_[static_cast<std::size_t>((first + i) % capacity())];
}

bool SkidMarks::lay(const SkidQuad& q) {
  const float share = effects_share(world());
  // Budget 600 at share 0.5 keeps 300; a different result clears the existing marks.
  ring_.set_capacity(static_cast<int>(std::lround(static_cast<float>(std::max(budget, 0)) * share)));
  return ring_.lay(q);
}

SkidMarks& skid_marks(engine::World& world) {
  // Found by component on a root object, whatever that object's name.
  for (auto* m : world.find_components<SkidMarks>())
    if (m->object().parent() == nullptr) return *m;
  return world.create_object("Skid Marks").add_component<SkidMarks>();
}

ENGINE_REFLECT(SkidMarks) {
  t.field("budget", &SkidMarks::budget).property("count", [](SkidMarks& m) { return m.ring().count(); });
}

ENGINE_REFLECT(Flame) {
  t.field("lit", &Flame::lit).field("length", &Flame::length).field("radius", &Flame::radius);
}

}  // namespace anim
