// Where a positioned sound is heard from: its pan, its fall with distance and its Doppler shift.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/spatial.h"

namespace {

using engine::Vec3;

TEST(Spatial, ASourceIsPannedByItsSideAndFallsWithItsDistance) {
  audio::Listener ear{Vec3(10, 0, 5), Vec3(0, 0, -2), true};  // facing +x: its right is -z
  const float level = audio::kPositionalLevel;
  struct Case {
    const char* where;
    Vec3 at;
    float left, right;  // expected gains, within 2 %
  };
  const float near_ear = level;  // equal power would go over: held at straight ahead's
  const float far_ear = level * 1.4142136f * std::cos(1.8f * 0.7853982f);
  for (const Case& c : {Case{"ahead, within the reference", Vec3(14, 0, 5), level, level},
                        Case{"on the listener", Vec3(10, 0, 5), level, level},
                        Case{"to the right", Vec3(10, 0, 1), far_ear, near_ear},
                        Case{"to the left", Vec3(10, 0, 9), near_ear, far_ear},
                        Case{"behind, twice the reference out", Vec3(-2, 0, 5), level / 2, level / 2},
                        Case{"far ahead", Vec3(610, 0, 5), level / 100, level / 100}}) {
    audio::Placement p = audio::place(ear, c.at, 6);
    EXPECT_NEAR(p.left, c.left, 0.02f * level) << c.where;
    EXPECT_NEAR(p.right, c.right, 0.02f * level) << c.where;
    EXPECT_NEAR(p.distance, glm::length(c.at - ear.position), 1e-3f) << c.where;
  }
  EXPECT_GT(far_ear, 0.1f * level);  // a source hard to one side still reaches the other ear
}

TEST(Spatial, WithoutAListenerOrWithBadValuesNothingMisbehaves) {
  audio::Placement as_is = audio::place(audio::Listener{}, Vec3(100, 0, 0), 6);
  EXPECT_EQ(as_is.left, 1);
  EXPECT_EQ(as_is.right, 1);
  audio::Listener ear{Vec3(0), Vec3(0), true};  // no right ear: centred
  audio::Placement centred = audio::place(ear, Vec3(3, 0, 0), NAN);
  EXPECT_FLOAT_EQ(centred.left, centred.right);
  EXPECT_FLOAT_EQ(centred.left, audio::kPositionalLevel);  // a bad reference is the default
  audio::Placement lost = audio::place(ear, Vec3(NAN, 0, 0), 6);
  EXPECT_EQ(lost.power(), 0);
}

TEST(Spatial, DopplerRaisesAnApproachingSourceAndLowersOneDrawingAway) {
  EXPECT_FLOAT_EQ(audio::doppler_ratio(0), 1);
  EXPECT_NEAR(audio::doppler_ratio(30), 343.0f / 313, 1e-4f);
  EXPECT_NEAR(audio::doppler_ratio(-30), 343.0f / 373, 1e-4f);
  EXPECT_FLOAT_EQ(audio::doppler_ratio(1e6f), 1.5f);
  EXPECT_NEAR(audio::doppler_ratio(-1e6f), 2.0f / 3, 1e-5f);
  EXPECT_FLOAT_EQ(audio::doppler_ratio(NAN), 1);
}

}  // namespace
