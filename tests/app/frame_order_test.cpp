// The platform services' hooks in a frame of the whole game: the same order whichever service
// a scene happens to use first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/sandbox.h"
#include "platform/anim/tween.h"
#include "platform/input/driving.h"
#include "platform/net/http.h"
#include "platform/net/links.h"
#include "platform/notify/notifications.h"
#include "platform/physics/simulation.h"
#include "platform/ui/interface.h"
#include "platform/vehicle/car_effects.h"
#include "platform/vehicle/internal.h"
#include "tests/support/fixture.h"

namespace {

using Attach = std::pair<const char*, std::function<void(engine::World&)>>;

// The position in this list matters as well as the content: the test below rotates it by five to
// bring recovery to the front, so an entry added or removed above recovery changes which service
// that round starts with. The labels only name the round in a failure trace.
const std::vector<Attach> kServices = {
    {"interface", [](engine::World& w) { ui::attach_interface(w); }},
    {"driving", [](engine::World& w) { input::attach_driving(w); }},
    {"http", [](engine::World& w) { net::http(w); }},
    {"ads", [](engine::World& w) { ads::sandbox(w); }},
    {"simulation", [](engine::World& w) { physics::attach(w); }},
    // Made on its own, before the simulation it comes after.
    {"recovery", [](engine::World& w) { w.service<vehicle::Recovery>(); }},
    {"tweens", [](engine::World& w) { anim::running_tweens(w); }},
    {"effects", [](engine::World& w) { vehicle::attach_effects(w); }},
    {"notifications", [](engine::World& w) { notify::notifications(w); }},
    {"links", [](engine::World& w) { net::links(w); }},
};

class FrameOrder : public testing_support::WorldTest {};

TEST_F(FrameOrder, ServiceHooksRunInOneOrderWhicheverServiceIsUsedFirst) {
  // Spelled out rather than built from kServices, because these are compared with what
  // engine::hook_name returns. The whole vectors must be equal, so a missing, extra or repeated
  // hook fails as surely as a swapped pair.
  const std::vector<std::string> table = {"interface", "driving", "http",    "ads",           "simulation",
                                          "recovery",  "tweens",  "effects", "notifications", "links"};
  std::vector<Attach> reversed(kServices.rbegin(), kServices.rend());
  std::vector<Attach> physics_first = kServices;
  // The round then runs recovery, tweens, effects, notifications, links, interface, driving, http,
  // ads, simulation, which leaves simulation last.
  std::rotate(physics_first.begin(), physics_first.begin() + 5, physics_first.end());  // recovery first
  for (const auto& first_use : {kServices, reversed, physics_first}) {
    SCOPED_TRACE(std::string("first used: ") + first_use.front().first);
    reset_world();
    for (const auto& [name, attach] : first_use) attach(world());
    std::vector<std::string> ran;
    // Recording only the calls where done is false lists a hook once, as it begins. The callback
    // holds ran by reference, so it must not run after this round's list is gone.
    world().watch_hooks([&](engine::Hook h, bool done) {
      if (!done) ran.push_back(engine::hook_name(h));
    });
    // Exactly one frame: a second would append the names again and break the comparison.
    frames(1);
    EXPECT_EQ(ran, table);
  }
}

}  // namespace
