// Keyboard, gamepad and pointer driving all reach the car through the scene's on-screen
// controls, and give the arrows back to the menus behind a pop-up.
#include <gtest/gtest.h>

#include "platform/input/driving.h"
#include "platform/ui/interface.h"
#include "platform/ui/modal.h"
#include "platform/ui/navigation.h"
#include "scenes/kit.h"
#include "tests/support/fixture.h"

namespace {

using Role = vehicle::TouchControl::Role;
using engine::Vec2;

// Each test starts with the driving input attached and one control per role on the HUD. Keys are
// only queued by hold and release, so a test has to run frames before it looks at a control.
class Driving : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    driving = &input::attach_driving(world());
    hud = &scenes::canvas(world(), "HUD");
    for (Role r : {Role::gas, Role::brake, Role::left, Role::right, Role::boost}) {
      auto& c = world().create_object("Control", hud).add_component<vehicle::TouchControl>();
      c.role = r;
      controls.push_back(&c);
    }
  }
  // The role's enum value is the index, so SetUp must create the controls in the enum's order.
  vehicle::TouchControl& control(Role r) { return *controls[static_cast<int>(r)]; }
  void hold(const std::string& key) { world().input().queue_key_down(key); }
  void release(const std::string& key) { world().input().queue_key_up(key); }
  int clicks_on(const std::string& name) {
    auto* o = world().find_object(name);
    return o ? o->get_component<ui::Button>()->clicks : -1;
  }

  input::Driving* driving = nullptr;
  engine::SceneObject* hud = nullptr;
  std::vector<vehicle::TouchControl*> controls;
};

TEST_F(Driving, HeldKeysHoldTheirRolesControls) {
  struct Case {
    const char* key;
    Role role;
  };
  // Naming Case in the first entry lets the list's type be deduced, so the others can be bare
  // braces.
  for (const Case& c : {Case{"up", Role::gas},
                        {"w", Role::gas},
                        {"down", Role::brake},
                        {"s", Role::brake},
                        {"left", Role::left},
                        {"a", Role::left},
                        {"right", Role::right},
                        {"d", Role::right}}) {
    hold(c.key);
    frames(2);
    // All five controls are compared, so a key that also pressed a second role would fail. The
    // release below keeps one key from leaking into the next case.
    for (auto* ctl : controls) EXPECT_EQ(ctl->pressed, ctl->role == c.role) << c.key;
    release(c.key);
    frames(1);
    EXPECT_FALSE(control(c.role).pressed) << c.key;
  }
}

TEST_F(Driving, TwoKeysForOneRoleHoldItUntilBothAreUp) {
  hold("up");
  hold("w");
  frames(1);
  release("up");
  frames(1);
  EXPECT_TRUE(control(Role::gas).pressed);
  release("w");
  frames(1);
  EXPECT_FALSE(control(Role::gas).pressed);
}

TEST_F(Driving, AControlTheGameHoldsIsNotLetGoByIdleKeys) {
  // The nitro bar holds the boost control down by itself; the keyboard never touched it.
  control(Role::boost).pressed = true;
  hold("up");
  frames(1);
  release("up");
  // Letting go of "up" may clear gas only. Writing false to every role without a held key would
  // drop the boost here.
  frames(3);
  EXPECT_TRUE(control(Role::boost).pressed);
}

TEST_F(Driving, ControlsOfALaterSceneAreHeldToo) {
  hold("up");
  frames(1);
  // The pedal appears after the key went down and no new key event follows, so the held state
  // itself must reach it. Its role is left at the default, which has to be gas for this to pass.
  auto& late = world().create_object("Late Pedal").add_component<vehicle::TouchControl>();
  frames(1);
  EXPECT_TRUE(late.pressed);
}

TEST_F(Driving, TheGamepadDrivesLikeTheKeys) {
  driving->set_gamepad(Role::right, true);
  frames(1);
  EXPECT_TRUE(control(Role::right).pressed);
  driving->set_gamepad(Role::right, false);
  frames(1);
  EXPECT_FALSE(control(Role::right).pressed);
}

TEST_F(Driving, HoldingThePointerOnAControlPressesIt) {
  auto& pedal = controls[0]->object().add_component<ui::Image>();
  pedal.anchored_position = Vec2(820, -400);
  pedal.size = Vec2(160, 220);
  // The pedal is placed from the screen's centre with y up, while the pointer counts from the top
  // left with y down. So (820, -400) becomes (1780, 940), the middle of the pedal.
  Vec2 at(960 + 820, 540 + 400);  // on a 1920 x 1080 screen
  world().input().queue_pointer({engine::PointerEvent::Kind::down, at});
  frames(2);
  EXPECT_TRUE(control(Role::gas).pressed);
  world().input().queue_pointer({engine::PointerEvent::Kind::up, at});
  frames(1);
  EXPECT_FALSE(control(Role::gas).pressed);
}

TEST_F(Driving, BehindAPopUpTheKeysHoldNothingAndMoveTheFocusInstead) {
  auto& pause = scenes::button(world(), *hud, "Pause Button", "II", Vec2(880, 470));
  auto& panels = scenes::canvas(world(), "Panels", 10);
  auto& paused = scenes::panel(world(), panels, "Pause Panel", false);
  paused.add_component<ui::Modal>().dim = 0;
  auto& resume = scenes::button(world(), paused, "Resume", "RESUME", Vec2(0, 0));
  ui::Navigation& nav = ui::attach_interface(world()).navigation();

  // This key stays down to the end of the test, so gas can return after the pop-up closes without
  // a second press.
  hold("up");
  frames(1);
  EXPECT_TRUE(control(Role::gas).pressed);
  world().input().queue_key_tap("tab");  // the arrows and Tab drive, there is no focus
  frames(2);
  EXPECT_EQ(nav.focused(), nullptr);

  paused.set_active(true);
  frames(1);
  EXPECT_FALSE(control(Role::gas).pressed);  // still held, but behind the pop-up
  world().input().queue_key_tap("down");
  frames(2);
  EXPECT_EQ(nav.focused(), &resume);

  paused.set_active(false);
  frames(1);
  EXPECT_TRUE(control(Role::gas).pressed);
  EXPECT_EQ(nav.focused(), nullptr);
  // The button behind the pop-up must not have been clicked by any of the keys above.
  EXPECT_EQ(pause.clicks, 0);
}

TEST(DrivingKeys, OnlyDrivingKeysHaveRoles) {
  input::Role r;
  EXPECT_TRUE(input::key_role("a", &r));
  EXPECT_EQ(r, Role::left);
  // Capital "A" has no role although "a" steers left, so names match by case. Only the return
  // value counts here, as r still holds the earlier result.
  for (const char* k : {"space", "escape", "1", "A", ""}) EXPECT_FALSE(input::key_role(k, &r)) << k;
}

}  // namespace
