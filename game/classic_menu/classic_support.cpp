/*
 * Gives the classic scenes their shared helpers: making an object from a template, turning any
 * index into one that fits a list, and subtracting without overflow.
 */
#include "game/classic_menu/classic_support.h"

#include <limits>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace game {

engine::SceneObject* ObjectTemplate::instantiate(engine::World& world) const {
  if (!make) return nullptr;
  engine::SceneObject* made = nullptr;
  // The callback hands the object out through a captured reference, so the result depends on build
  // running it before returning.
  world.build([&] { made = &make(world); });
  return made;
}

ENGINE_REFLECT(ObjectTemplate) {
  t.field("name", &ObjectTemplate::name).property("set", [](ObjectTemplate& o) {
    return static_cast<bool>(o.make);
  });
}

int classic_index(std::string_view what, int value, std::size_t count) {
  if (count == 0) {
    engine::log_warning(std::string(what) + " " + std::to_string(value) +
                        " has no entry to select: the list is empty");
    return -1;
  }
  // With six entries the last index is 5: -2 becomes 0, 3 passes unchanged and 9 becomes 5. The
  // cap keeps the narrowing to int in range for huge lists.
  const int last = count > static_cast<std::size_t>(std::numeric_limits<int>::max())
                       ? std::numeric_limits<int>::max()
                       : static_cast<int>(count - 1);
  if (value >= 0 && value <= last) return value;
  const int clamped = value < 0 ? 0 : last;
  engine::log_warning(std::string(what) + " " + std::to_string(value) + " is outside 0.." +
                      std::to_string(last) + "; using " + std::to_string(clamped));
  return clamped;
}

int sat_sub(int a, int b) {
  // The wider type holds the true difference before it is limited: 100 minus -2147483647 gives
  // 2147483647 instead of overflowing.
  long long d = static_cast<long long>(a) - static_cast<long long>(b);
  if (d > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (d < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

}  // namespace game
