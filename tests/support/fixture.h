#pragma once
// A world stepped by hand at a fixed frame time, with an empty in-memory preference store
// and a clean log, as most tests want it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"

namespace testing_support {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : store_(prefs::Store::in_memory()) {
    prefs::install(store_.get());
    engine::log().clear();
  }
  ~WorldTest() override {
    world_.reset();
    prefs::install(nullptr);
  }

  engine::World& world() { return *world_; }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) world_->step(dt);
  }
  // Frames until `seconds` of unscaled time have passed, as the console's `wait` does.
  void wait(double seconds, double dt = 1.0 / 60) {
    int n = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    frames(n, dt);
  }
  // Recreates the world (objects, scenes and time start over; the store stays).
  void reset_world() { world_ = std::make_unique<engine::World>(); }

  std::unique_ptr<prefs::Store> store_;
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
};

}  // namespace testing_support
