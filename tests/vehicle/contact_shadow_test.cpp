// The dark patch under a car lies on the ground where its tyres touch it, covers the car's
// footprint and turns with the car, whatever the car's wheels.
#include "platform/vehicle/contact_shadow.h"
#include "platform/render/mesh.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using ContactShadowTest = VehicleTest;

TEST_F(ContactShadowTest, ThePatchLiesOnTheGroundUnderTheCarAndTurnsWithIt) {
  flat_ground();
  struct Case {
    int wheels;     // the wheel model: their radius moves the ground contact
    float heading;  // degrees
  };
  for (const Case c :
       {Case{0, 0}, Case{static_cast<int>(vehicle::changeable_wheels().size()) - 1, 0}, Case{0, 90}}) {
    SCOPED_TRACE("wheels " + std::to_string(c.wheels) + " heading " + std::to_string(c.heading));
    auto& car = this->car(Vec3(10.0f * static_cast<float>(c.wheels) + c.heading, 0.6f, 0));
    car.ChangeWheels(c.wheels);
    car.object().set_rotation(engine::quat_from_euler(Vec3(0, c.heading, 0)));
    car.object().add_component<vehicle::ContactShadow>();
    frames(120);  // settled on its springs
    auto* patch = car.object().child("Contact Shadow");
    ASSERT_NE(patch, nullptr);
    // Just above the ground's top at y = 0.
    EXPECT_GT(patch->position().y, 0.0f);
    EXPECT_LT(patch->position().y, 0.12f);
    // Under the middle of the car, wider and longer than its wheels stand apart.
    const Vec3 under = car.object().position();
    EXPECT_NEAR(patch->position().x, under.x, 0.3f);
    EXPECT_NEAR(patch->position().z, under.z, 0.3f);
    const auto& w = car.wheels();
    EXPECT_GT(patch->local_scale().x, std::fabs(w[0].hardpoint.x - w[1].hardpoint.x));
    EXPECT_GT(patch->local_scale().z, std::fabs(w[0].hardpoint.z - w[2].hardpoint.z));
    // Its length runs along the car's heading.
    EXPECT_NEAR(glm::dot(patch->forward(), car.object().forward()), 1.0f, 0.01f);
    auto* r = patch->get_component<render::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_LT(r->color.a, 1.0f);  // blended over the road
    EXPECT_FALSE(r->castShadows);
  }
}

}  // namespace
}  // namespace vehicle_test
