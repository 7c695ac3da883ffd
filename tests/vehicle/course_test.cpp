// Cars on a course: the computer driver's laps, trigger volumes across the road, getting cars
// back onto the course, the chase camera, and the same race twice.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/simulation.h"
#include "platform/vehicle/course.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using engine::SceneObject;

// What a trigger was told, with the object that entered: its name and tag, and the name of
// its parent's parent, as the finish line reads them.
struct Seen {
  bool enter;
  std::string name, tag, root;
};

class GateLog : public engine::Component {
 public:
  explicit GateLog(std::shared_ptr<std::vector<Seen>> sink) : sink_(std::move(sink)) {}
  void on_trigger_enter(SceneObject& o) override { record(true, o); }
  void on_trigger_exit(SceneObject& o) override { record(false, o); }

 private:
  void record(bool enter, SceneObject& o) {
    const SceneObject* up = o.parent() ? o.parent()->parent() : nullptr;
    sink_->push_back({enter, o.name(), o.tag(), up ? up->name() : ""});
  }
  std::shared_ptr<std::vector<Seen>> sink_;
};

class Course : public VehicleTest {
 protected:
  TestCourse course;
  void SetUp() override { course = build_course(world()); }

  std::vector<vehicle::ComputerDriver*> grid(int cars) {
    std::vector<vehicle::ComputerDriver*> drivers;
    for (int k = 0; k < cars; ++k)
      drivers.push_back(grid_car(world(), course, k, true, 140.0f + 8.0f * static_cast<float>(k), k)
                            .get_component<vehicle::ComputerDriver>());
    return drivers;
  }
};

TEST_F(Course, ComputerDriversCompleteThreeLapsInGoodTime) {
  auto drivers = grid(4);
  double t = 0;
  auto done = [&] {
    for (auto* d : drivers)
      if (d->laps < 3) return false;
    return true;
  };
  // About 1.1 km a lap; a clean lap takes some 35 s.
  while (!done() && t < 150) {
    frames(60);
    t += 1;
  }
  EXPECT_TRUE(done()) << t;
  for (auto* d : drivers) {
    SCOPED_TRACE(d->object().name());
    EXPECT_EQ(d->laps, 3);
    // The laps counted are the laps driven, from the start line.
    EXPECT_GT(d->progress(), 3 * course.length() - 20);
    EXPECT_LT(d->progress(), 4 * course.length());
  }
}

TEST_F(Course, EachColliderOfACarEntersAndLeavesAGateOnce) {
  // A gate across the road just ahead of the grid, a trigger box as the race scenes build them.
  const scenes::Frame& at = course.line[2];
  auto& gate = world().create_object("Gate");
  gate.set_position(at.point + Vec3(0, 2, 0));
  gate.set_rotation(glm::quatLookAtLH(at.along, Vec3(0, 1, 0)));
  auto& box = gate.add_component<physics::BoxCollider>();
  box.isTrigger = true;
  box.size = Vec3(22, 5, 4);
  auto seen = std::make_shared<std::vector<Seen>>();
  gate.add_component<GateLog>(seen);
  auto& c = grid_car(world(), course, 0, true);
  wait(8);
  ASSERT_EQ(seen->size(), 2u);
  EXPECT_TRUE((*seen)[0].enter);
  EXPECT_FALSE((*seen)[1].enter);
  for (const Seen& s : *seen) {
    EXPECT_EQ(s.name, "Body Collider");
    EXPECT_EQ(s.tag, "Enemy");
    EXPECT_EQ(s.root, c.name());
  }
}

TEST_F(Course, CarsInTroubleArePutBackOntoTheCourse) {
  struct Case {
    const char* trouble;
    Vec3 offset;            // from the grid slot
    engine::Quat rotation;  // applied to the grid heading
    double within;          // seconds
  };
  const Case cases[] = {
      {"fallen out of the world", Vec3(0, -100, 0), engine::Quat(1, 0, 0, 0), 0.1},
      {"beyond the world's edge", Vec3(20000, 0, 0), engine::Quat(1, 0, 0, 0), 0.1},
      {"on its roof", Vec3(0, 1, 0), glm::angleAxis(glm::radians(180.0f), Vec3(0, 0, 1)), 5},
      {"nose in the wall", Vec3(0), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)), 12},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.trouble);
    reset_world();
    course = build_course(world());
    auto& o = grid_car(world(), course, 0, true);
    auto* d = o.get_component<vehicle::ComputerDriver>();
    if (std::strcmp(k.trouble, "nose in the wall") == 0) {
      // Square to the road, its nose a metre from the wall at the road's right.
      const scenes::Frame& f = course.line[course.line.size() - 3];
      o.set_position(f.point + f.side * 8.5f + Vec3(0, 0.6f, 0));
      o.set_rotation(glm::quatLookAtLH(f.side, Vec3(0, 1, 0)));
    } else {
      o.set_position(course.slot(0) + k.offset);
      o.set_rotation(k.rotation * course.heading());
    }
    engine::log().clear();
    wait(k.within);
    EXPECT_TRUE(logged("\"Car 0\" put back onto the course") ||
                std::strcmp(k.trouble, "nose in the wall") == 0);
    wait(6);
    EXPECT_GT(o.up().y, 0.9f);
    EXPECT_LT(o.position().y, 1.5f);
    EXPECT_GT(o.position().y, 0);
    EXPECT_GT(o.get_component<CarController>()->speed, 20);  // on its way again
    EXPECT_GT(d->progress(), 15);
  }
}

TEST_F(Course, TheDifficultySetsSpeedAndDaring) {
  auto drivers = grid(1);
  auto* d = drivers[0];
  float share[3], margin[3];
  for (int level = 0; level < 3; ++level) {
    d->SetDifficulty(level);
    EXPECT_EQ(d->difficulty, level);
    share[level] = d->speedShare;
    margin[level] = d->corneringMargin;
  }
  EXPECT_LT(share[0], share[1]);
  EXPECT_LT(share[1], share[2]);
  EXPECT_LT(margin[0], margin[2]);
  // Easy swings wide, normal keeps its lane, hard cuts the bends.
  d->SetDifficulty(0);
  EXPECT_LT(d->cornerLine, 0);
  d->SetDifficulty(1);
  EXPECT_EQ(d->cornerLine, 0);
  d->SetDifficulty(2);
  EXPECT_GT(d->cornerLine, 0);
  d->SetDifficulty(7);
  EXPECT_EQ(d->difficulty, 1);
  EXPECT_TRUE(logged("difficulty 7 is not 0, 1 or 2; using 1"));
}

// How far towards the inside of the bends a driver keeps, on average over the bends it passes
// in 40 s (metres; negative: towards the outside), at each level's line.
TEST_F(Course, TheLineCutsTheBendsOnHardAndSwingsWideOnEasy) {
  vehicle::CourseLine line;
  ASSERT_TRUE(line.update(course.waypoints->waypoints()));
  auto inside_in_bends = [&](int level) {
    // On the middle of the road, so that it has room to either side.
    auto& o = grid_car(world(), course, 0, true);
    o.set_position(o.position() - course.line[course.line.size() - 3].side * 3.5f);
    // The line alone: each level's line at the same speeds.
    auto* d = o.get_component<vehicle::ComputerDriver>();
    d->SetDifficulty(level);
    d->speedShare = 0.88f;
    d->corneringMargin = 0.8f;
    double inside = 0;
    int samples = 0;
    for (int i = 0; i < 40 * 60; ++i) {
      frames(1);
      const int seg = line.nearest(o.position());
      if (line.curvature(seg + 1) < 1.0f / 60) continue;
      inside += line.offset(seg, o.position()) * line.turn(seg + 1);
      ++samples;
    }
    world().destroy(o);
    frames(1);
    return samples ? inside / samples : 0.0;
  };
  const double easy = inside_in_bends(0), normal = inside_in_bends(1), hard = inside_in_bends(2);
  EXPECT_GT(hard, normal + 0.6) << "easy " << easy << ", normal " << normal << ", hard " << hard;
  EXPECT_LT(easy, normal - 0.4) << "easy " << easy << ", normal " << normal << ", hard " << hard;
}

TEST_F(Course, TheChaseCameraFollowsItsCarFromBehind) {
  auto& o = grid_car(world(), course, 0, true);
  auto& cam = world().create_object("Main Camera").add_component<vehicle::ChaseCamera>();
  cam.SetTarget(o.get_component<CarController>());
  for (int second = 1; second <= 20; ++second) {
    wait(1);
    Vec3 to_car = o.position() - cam.object().position();
    Vec3 flat(to_car.x, 0, to_car.z);
    SCOPED_TRACE(second);
    // Behind the car, a few metres back and above, looking at it.
    EXPECT_GT(glm::dot(glm::normalize(flat), glm::normalize(Vec3(o.forward().x, 0, o.forward().z))), 0.7f);
    EXPECT_LT(glm::length(flat), 15);  // it trails a little at speed
    EXPECT_GT(cam.object().position().y, o.position().y + 1);
    EXPECT_GT(glm::dot(cam.object().forward(), glm::normalize(to_car)), 0.9f);
  }
  EXPECT_EQ(cam.maxfov, 100);  // the widest angle is the game's to set
}

TEST_F(Course, TheChaseCameraComesInFrontOfAWallBehindTheCar) {
  // Backed up to a tall wall at the road's right, 1.5 m from it, facing across the road.
  const scenes::Frame& f = course.line[40];
  auto& wall = world().create_object("Tall Wall");
  wall.set_position(f.point + f.side * 11.5f + Vec3(0, 4, 0));
  wall.set_rotation(glm::quatLookAtLH(f.side, Vec3(0, 1, 0)));
  wall.add_component<physics::BoxCollider>().size = Vec3(30, 8, 1);
  auto& c = car(f.point + f.side * 9.5f + Vec3(0, 0.6f, 0));
  c.object().set_rotation(glm::quatLookAtLH(-f.side, Vec3(0, 1, 0)));
  auto& cam = world().create_object("Main Camera").add_component<vehicle::ChaseCamera>();
  cam.SetTarget(&c);
  wait(1);
  const float out = glm::dot(cam.object().position() - f.point, f.side);
  EXPECT_LT(out, 11);  // the wall stands 11 m out
  EXPECT_GT(out, 9.5f);
}

// The positions and rotations of every car, bit for bit.
std::uint64_t hash_cars(const std::vector<SceneObject*>& cars) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int b = 0; b < 4; ++b) {
      h ^= (bits >> (8 * b)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (auto* c : cars) {
    Vec3 p = c->position();
    engine::Quat q = c->rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(v);
  }
  return h;
}

// Twenty seconds of a four-car race with the player driving by the pedals and three computers.
std::uint64_t short_race() {
  engine::World w;
  TestCourse c = build_course(w);
  std::vector<SceneObject*> cars;
  auto& gas = w.create_object("Gas").add_component<vehicle::TouchControl>();
  auto& left = w.create_object("Left").add_component<vehicle::TouchControl>();
  left.role = Role::left;
  for (int k = 0; k < 4; ++k) {
    auto& o = grid_car(w, c, k, k != 0);
    if (k == 0) {
      vehicle::controller_of(o)->gas = &gas;
      vehicle::controller_of(o)->left = &left;
    }
    cars.push_back(&o);
  }
  gas.pressed = true;
  for (int f = 0; f < 20 * 60; ++f) {
    left.pressed = f % 240 > 200;  // the player steers now and then
    w.step(1.0 / 60);
  }
  return hash_cars(cars);
}

TEST_F(Course, TheSameRaceTwiceEndsBitForBitTheSame) {
  const std::uint64_t first = short_race(), second = short_race();
  EXPECT_EQ(first, second);
  // The result of this build's arithmetic: a change in it means the race itself changed.
  EXPECT_EQ(first, 0x9cb8462cd7c3ba6eull) << std::hex << first;
}

}  // namespace
}  // namespace vehicle_test
