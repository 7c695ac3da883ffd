// Which cameras the frame is drawn from, where on the screen, and how the view is set up.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/views.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Builds small scenes of cameras and checks the list of views that render::collect_views makes of
// them for a frame of 1000 by 500. A test adds its cameras through the fixture, sets depth,
// viewport, clip planes or pose, then collects the views and reads them in drawing order. Cameras
// that a chase rig supplies need a frame to run first. A collected list is a snapshot, so the
// tests collect again after a change. The matrices are checked by projecting points and dividing
// by w.
class Views : public testing_support::WorldTest {
 protected:
  // Tests hold the returned reference while adding more cameras, so a component must stay at its
  // address as the world grows.
  render::Camera& camera(const std::string& name, int depth = 0) {
    auto& c = world().create_object(name).add_component<render::Camera>();
    c.depth = depth;
    return c;
  }
  // The same 1000 and 500 have to go to screen_view and covers, which compare a view with the
  // whole frame.
  std::vector<render::View> views() { return render::collect_views(world(), 1000, 500); }
};

// Created in the order 5, 0, 1, 2, -1; the cameras at 1 and 2 drop out, one by its component and
// one by its object, which leaves -1, 0, 5.
TEST_F(Views, CamerasDrawInDepthOrderAndOnlyWhenLive) {
  auto& map = camera("Map", 5);
  camera("Main", 0);
  auto& off = camera("Disabled", 1);
  off.set_enabled(false);
  camera("Hidden", 2).object().set_active(false);
  camera("Back", -1);
  auto v = views();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].object->name(), "Back");
  EXPECT_EQ(v[1].object->name(), "Main");
  EXPECT_EQ(v[2].object, &map.object());
}

TEST_F(Views, TheScreensViewIsTheLastOneCoveringTheWholeFrame) {
  EXPECT_EQ(render::screen_view(views(), 1000, 500), nullptr);  // no camera at all
  auto& minimap = camera("Minimap", 9);
  minimap.viewportOrigin = Vec2(0.78f, 0.7f);
  minimap.viewportSize = Vec2(0.2f, 0.25f);
  EXPECT_EQ(render::screen_view(views(), 1000, 500), nullptr);  // a corner is not the screen
  // The minimap's depth of 9 puts it after this camera, yet it is passed over because its viewport
  // is only a fifth of the width.
  auto& chase = camera("Chase", 0);
  auto& overview = camera("Overview", 1);
  overview.set_enabled(false);
  auto v = views();
  ASSERT_NE(render::screen_view(v, 1000, 500), nullptr);
  EXPECT_EQ(render::screen_view(v, 1000, 500)->object, &chase.object());
  overview.set_enabled(true);  // drawn over the chase view
  v = views();
  EXPECT_EQ(render::screen_view(v, 1000, 500)->object, &overview.object());
}

TEST_F(Views, ViewportsAreScreenSharesFromTheBottomLeft) {
  auto& minimap = camera("Minimap");
  minimap.viewportOrigin = Vec2(0.78f, 0.7f);
  minimap.viewportSize = Vec2(0.2f, 0.27f);
  auto& spill = camera("Spill");
  spill.viewportOrigin = Vec2(0.9f, 0.9f);  // sticks out past the screen: cut to what is on it
  spill.viewportSize = Vec2(0.5f, 0.5f);
  camera("Nothing").viewportSize = Vec2(0, 0.5f);
  auto v = views();
  ASSERT_EQ(v.size(), 2u);
  // Both cameras have depth 0, so this index relies on equal depths keeping the order of creation.
  // The numbers are 0.78 * 1000, 0.7 * 500, 0.2 * 1000 and 0.27 * 500.
  EXPECT_EQ(v[0].x, 780);
  EXPECT_EQ(v[0].y, 350);
  EXPECT_EQ(v[0].width, 200);
  EXPECT_EQ(v[0].height, 135);
  EXPECT_FALSE(v[0].covers(1000, 500));
  // Uncut, the right edge would be at (0.9 + 0.5) * 1000 = 1400 and the top at 700.
  EXPECT_EQ(v[1].x + v[1].width, 1000);
  EXPECT_EQ(v[1].y + v[1].height, 500);
}

TEST_F(Views, TheViewLooksAlongTheObjectsForwardWithRightOnTheRight) {
  auto& c = camera("Main");
  c.object().set_position(Vec3(10, 2, 0));
  c.object().set_rotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // facing +x
  auto v = views();
  ASSERT_EQ(v.size(), 1u);
  auto clip = [&](Vec3 p) {
    // The division by w turns clip coordinates into the -1 to 1 range that the checks below use.
    glm::vec4 q = v[0].projection * v[0].view * glm::vec4(p, 1);
    return Vec3(q) / q.w;
  };
  Vec3 ahead = clip(Vec3(20, 2, 0));
  EXPECT_NEAR(ahead.x, 0, 1e-4f);
  EXPECT_NEAR(ahead.y, 0, 1e-4f);
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  Vec3 right = c.object().position() + c.object().right() * 2.0f + c.object().forward() * 10.0f;
  EXPECT_GT(clip(right).x, 0);
  EXPECT_GT(clip(Vec3(20, 4, 0)).y, 0);
  // This point is 10 behind the camera, where w is negative; after the division its depth falls
  // outside -1 to 1.
  Vec3 behind = clip(Vec3(0, 2, 0));
  EXPECT_TRUE(behind.z > 1 || behind.z < -1);  // clipped away
}

TEST_F(Views, OrthographicMapsShowTheirSizeAboveAndBelowTheCentre) {
  auto& c = camera("Map");
  c.orthographic = true;
  // The size is half the height of the view, so a point 50 from the centre lands exactly on the
  // edge.
  c.orthographicSize = 50;
  c.object().set_position(Vec3(0, 100, 0));
  c.object().set_rotation(engine::quat_from_euler(Vec3(90, 0, 0)));  // looking down
  auto v = views();
  ASSERT_EQ(v.size(), 1u);
  glm::vec4 edge = v[0].projection * v[0].view * glm::vec4(0, 0, 50, 1);  // 50 m north of the centre
  // The absolute value accepts either the top or the bottom edge.
  EXPECT_NEAR(std::fabs(edge.y / edge.w), 1, 1e-3f);
}

TEST_F(Views, AChaseRigIsACameraThatWidensWithSpeed) {
  auto& rig = world().create_object("Chase").add_component<vehicle::ChaseCamera>();
  auto& car = world().create_object("Car").add_component<vehicle::CarController>();
  car.maxspeed = 160;
  rig.SetTarget(&car);
  frames(1);  // the rig gives its object a camera
  auto v = views();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].object, &rig.object());
  EXPECT_FLOAT_EQ(v[0].field_of_view, rig.fieldOfView);

  car.speed = 160;
  // No frame runs after the speed is set, so the rig has to work out the angle from the car's
  // present speed on each call.
  float top = rig.field_of_view();
  EXPECT_GT(top, rig.fieldOfView);
  EXPECT_LT(top, rig.maxfov);
  // At an unchanged speed the angle still grows, so maxfov takes part in the widening and is not
  // just a cap.
  rig.maxfov = 120;  // the nitro opens the view further
  EXPECT_GT(rig.field_of_view(), top);
  car.speed = -80;  // reversing counts as speed too
  EXPECT_GT(rig.field_of_view(), rig.fieldOfView);
  car.speed = 1e9f;  // a bad speed cannot turn the view inside out
  EXPECT_LE(rig.field_of_view(), rig.maxfov);
}

TEST_F(Views, AChaseRigWithItsOwnCameraUsesTheCamerasPlaceAndTheRigsAngle) {
  auto& o = world().create_object("Main Camera");
  auto& rig = o.add_component<vehicle::ChaseCamera>();
  auto& cam = o.add_component<render::Camera>();
  cam.depth = 3;
  cam.fieldOfView = 30;
  frames(1);
  auto v = views();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].depth, 3);
  // While the rig is enabled its angle wins over the camera's 30, but depth still comes from the
  // camera.
  EXPECT_FLOAT_EQ(v[0].field_of_view, rig.fieldOfView);
  rig.set_enabled(false);  // the camera gets its own angle back
  frames(1);
  v = views();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_FLOAT_EQ(v[0].field_of_view, 30);
  rig.set_enabled(true);
  frames(1);
  EXPECT_FLOAT_EQ(views()[0].field_of_view, rig.fieldOfView);
  // The rig must use the camera already on its object; a second one would draw the scene twice.
  EXPECT_EQ(o.get_components<render::Camera>().size(), 1u);
}

TEST_F(Views, ReversedDepthRunsFromOneAtTheNearPlaneToZeroAtTheFarOne) {
  auto& persp = camera("Perspective");
  persp.nearClip = 0.5f;
  persp.farClip = 3000;
  auto& ortho = camera("Orthographic", 1);
  ortho.orthographic = true;
  ortho.nearClip = 1;
  ortho.farClip = 500;
  auto v = views();
  ASSERT_EQ(v.size(), 2u);
  for (const render::View& view : v) {
    auto depth = [&](float distance) {
      // The point is given in eye space, where the camera looks along -z, so the view matrix is
      // left out.
      glm::vec4 q = view.reversed_projection * glm::vec4(0, 0, -distance, 1);
      return q.z / q.w;
    };
    EXPECT_NEAR(depth(view.near_clip), 1, 1e-5f) << view.object->name();
    EXPECT_NEAR(depth(view.far_clip), 0, 1e-5f) << view.object->name();
    // In between, depth must fall strictly: for the orthographic camera it is (500 - 100) / 499,
    // about 0.802, at 100 and about 0.800 at 101.
    EXPECT_GT(depth(100), depth(101)) << view.object->name();
    // Only depth differs: the picture is the same.
    glm::vec4 p(3, 2, -50, 1);
    glm::vec4 a = view.projection * p, b = view.reversed_projection * p;
    EXPECT_NEAR(a.x / a.w, b.x / b.w, 1e-5f);
    EXPECT_NEAR(a.y / a.w, b.y / b.w, 1e-5f);
  }
}

}  // namespace
