/*
 * Prints, without checking anything, how two cars with top speeds of 140 and 220 get on under one
 * shared gas control, from t=2 to t=40.
 */
#include <cstdio>
#include "tests/vehicle/vehicle_fixture.h"
namespace vehicle_test { namespace {
using Dbg = VehicleTest;
TEST_F(Dbg, Speeds) {
  flat_ground();
  auto& a = car(Vec3(0,0.6f,0), 140);
  auto& b = car(Vec3(12,0.6f,0), 220);
  hold(Role::gas);
  for (int s = 0; s < 40; s += 2) { wait(2); std::printf("t=%d a=%.1f b=%.1f  ay=%.3f by=%.3f inA=%.2f gr=%d %d\n", s+2, a.speed, b.speed, a.object().position().y, b.object().position().y, a.input().throttle, a.grounded_wheels(), b.grounded_wheels()); }
}
}}
