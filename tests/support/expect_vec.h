#pragma once
// A vector compared component by component, with what was being checked in the message.
#include <gtest/gtest.h>

#include "platform/engine/math.h"

namespace testing_support {

inline void expect_near(engine::Vec3 got, engine::Vec3 want, const char* what, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace testing_support
