// Tilt steering on a desktop: the mouse across the window, or a gamepad's motion sensor.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/desktop_tilt.h"
#include "platform/input/sdl_events.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

TEST(DesktopTilt, TheMouseSteersByItsShareOfTheWidthPastADeadZone) {
  struct Case {
    float x, tilt;
  };
  // A window 1000 wide: 450..550 is dead, full lock within 50 of either edge.
  for (const Case& c : {Case{500, 0},
                        {549, 0},
                        {451, 0},
                        {550, 0},
                        {950, 1},
                        {1000, 1},
                        {0, -1},
                        {50, -1},
                        {750, 0.5f},
                        {250, -0.5f},
                        {1500, 1},
                        {-20, -1}}) {
    EXPECT_NEAR(input::mouse_tilt(c.x, 1000), c.tilt, 1e-4f) << c.x;
  }
  EXPECT_EQ(input::mouse_tilt(700, 0), 0);  // no window size yet
  EXPECT_EQ(input::mouse_tilt(NAN, 1000), 0);
}

TEST(DesktopTilt, AGamepadRolledRightSteersRight) {
  const float g = 9.80665f;
  auto rolled = [g](float degrees) {
    float r = degrees * 3.14159265f / 180;
    return Vec3(-g * std::sin(r), g * std::cos(r), 0.3f);
  };
  struct Case {
    float degrees, tilt;
  };
  for (const Case& c : {Case{0, 0}, {3, 0}, {-3, 0}, {17, 0.5f}, {-17, -0.5f}, {30, 1}, {60, 1}, {-45, -1}})
    EXPECT_NEAR(input::roll_tilt(rolled(c.degrees)), c.tilt, 1e-3f) << c.degrees;
  EXPECT_EQ(input::roll_tilt(Vec3(0, 0, g)), 0);  // lying flat on its face: no roll to read
  EXPECT_EQ(input::roll_tilt(Vec3(0)), 0);
}

TEST(DesktopTilt, TheMouseSteersOnlyOnceMovedAndNotAfterAClickUntilItMovesAgain) {
  input::DesktopTilt t;
  EXPECT_EQ(t.value(), 0);
  t.mouse_moved(1000, 1000);
  EXPECT_EQ(t.value(), 1);
  t.mouse_clicked();
  EXPECT_EQ(t.value(), 0);
  t.mouse_moved(0, 1000);
  EXPECT_EQ(t.value(), -1);

  // A gamepad with a sensor steers instead, from its first reading; without it the mouse again.
  t.set_sensor(true);
  EXPECT_EQ(t.value(), 0);
  t.sensor_reading(Vec3(-9.8f, 0.01f, 0));  // on its right side
  EXPECT_EQ(t.value(), 1);
  t.mouse_moved(0, 1000);
  EXPECT_EQ(t.value(), 1);
  t.set_sensor(false);
  EXPECT_EQ(t.value(), -1);
}

// SDL's own mouse events reach the vehicle package's tilt at the end of the event batch.
class SdlTilt : public testing_support::WorldTest {
 protected:
  ~SdlTilt() override { vehicle::set_tilt(0); }
  static SDL_Event motion(int x, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = 300;
    return e;
  }
  static SDL_Event click(int x) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = 300;
    return e;
  }
};

TEST_F(SdlTilt, MouseMotionAcrossTheWindowBecomesTheTilt) {
  world().input().set_screen_size(engine::Vec2(1280, 720));
  input::SdlEvents events(world(), input::attach_driving(world()));
  vehicle::set_tilt(0.7f);
  events.flush();
  EXPECT_EQ(vehicle::tilt(), 0);  // the mouse has not moved: no steering
  events.handle(motion(1280));
  events.flush();
  EXPECT_FLOAT_EQ(vehicle::tilt(), 1);
  events.handle(motion(640));
  events.flush();
  EXPECT_FLOAT_EQ(vehicle::tilt(), 0);
  events.handle(motion(0));
  events.handle(click(0));
  events.flush();
  EXPECT_FLOAT_EQ(vehicle::tilt(), 0);
  // The mouse SDL makes from a finger is no mouse.
  events.handle(motion(1280, SDL_TOUCH_MOUSEID));
  events.flush();
  EXPECT_FLOAT_EQ(vehicle::tilt(), 0);

  // On a high-density screen window points are scaled to the drawable pixels first: the right
  // edge of a window 1280 points wide is the right edge of its 2560 pixels.
  world().input().set_screen_size(engine::Vec2(2560, 1440));
  events.set_pixel_scale(engine::Vec2(2));
  events.handle(motion(1280));
  events.flush();
  EXPECT_FLOAT_EQ(vehicle::tilt(), 1);
}

}  // namespace
