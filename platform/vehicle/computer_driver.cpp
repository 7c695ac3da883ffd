// The computer driver: follows the waypoint line in its lane, plans its speed for the corners
// ahead from the tyres' grip, keeps its distance from slower cars and pulls out to pass them,
// and gets itself out of trouble.
#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/vehicle/course.h"
#include "platform/vehicle/internal.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/waypoints.h"

namespace vehicle {

namespace {

constexpr float kG = 9.81f;
constexpr float kTyreGrip = 1.1f;   // as the chassis has it
constexpr float kMaxLane = 5;       // metres either side of the line: the road is 16 m wide
constexpr float kLaneSpeed = 1.5f;  // m/s sideways when changing lanes
constexpr float kCarLength = 5;     // metres kept to the car ahead, bumper to bumper
constexpr float kProgressStep = 3;  // metres along the course that count as getting somewhere
constexpr float kBackOutAfter = 2;  // seconds without progress before it backs out
constexpr float kBackOutFor = 1.5f;
constexpr float kResetAfter = 7;   // seconds without progress before it is put back on the course
constexpr float kTeleported = 15;  // metres in one frame: the car was moved, not driven

constexpr float kLineLook = 45;         // metres ahead in which a bend draws it across the road
constexpr float kLineBehind = 12;       // metres past a bend in which it still holds its line
constexpr float kLineSpeed = 4;         // m/s sideways when moving across for a bend
constexpr float kFullBend = 1.0f / 40;  // curvature from which a bend takes the whole shift

struct Level {
  float share, margin, line;
};
constexpr Level kLevels[3] = {{0.78f, 0.65f, -0.4f}, {0.88f, 0.8f, 0}, {0.97f, 0.9f, 0.6f}};

}  // namespace

struct ComputerDriver::State {
  CourseLine line;
  double line_at = -1;  // game time the waypoints were last read
  bool started = false;
  int segment = 0;
  int wraps = 0;
  float origin = 0;    // course distance where it took the car
  float lap_mark = 0;  // course distance of the last lap counted (or of the start)
  float progress = 0;
  engine::Vec3 last_pos{0};
  float checkpoint = 0;  // progress when it last got somewhere
  float stuck = 0;       // seconds since then
  int backed_out = 0;    // times it backed out since then
  float reverse = 0;     // seconds of backing out left
  float reverse_steer = 0;
  float lane_target = 0;
  float blocked = 0;     // seconds stuck behind a slower car
  float line_shift = 0;  // metres it stands off its lane for the bends ahead
  std::vector<engine::Ref<CarController>> others;
  double others_at = -1;
};

ComputerDriver::ComputerDriver() : s_(std::make_unique<State>()) {}
ComputerDriver::~ComputerDriver() = default;

void ComputerDriver::SetDifficulty(int level) {
  if (level < 0 || level > 2) {
    engine::log_warning("difficulty " + std::to_string(level) + " is not 0, 1 or 2; using 1", "vehicle");
    level = 1;
  }
  difficulty = level;
  speedShare = kLevels[level].share;
  corneringMargin = kLevels[level].margin;
  cornerLine = kLevels[level].line;
}

float ComputerDriver::progress() const {
  return s_->progress;
}

void ComputerDriver::on_start() {
  if (!waypointsContainer) waypointsContainer = find_waypoints_container(world());
}

DriveInput ComputerDriver::drive(CarController& car, float dt) {
  State& s = *s_;
  DriveInput in;
  if (!read_course()) {
    // Nowhere to go: stand still.
    in.brake = 1;
    return in;
  }
  const CourseLine& line = s.line;
  const engine::SceneObject& o = car.object();
  const engine::Vec3 pos = o.position();
  if (!finite(pos)) return in;
  mend_settings();
  const float t = find_place(line, pos);
  const int seg = s.segment;

  const float vf = car.forward_speed();
  const float v = std::fabs(vf);
  if (out_of_trouble(car, dt, in)) return in;

  const float follow = watch_others(car, line, seg, pos, v, dt);
  float step = kLaneSpeed * dt;
  lane = lane < s.lane_target ? std::min(lane + step, s.lane_target) : std::max(lane - step, s.lane_target);
  const float path = cornerLine != 0 ? line_through_bends(line, seg, t, dt) : lane;

  const engine::Vec3 local = steer_for(car, line, seg, pos, v, path, in);
  const float target = std::min(corner_speed(car, line, seg, t, v), follow);
  press_pedals(std::min(target, gentle_speed(local)), vf, in);

  if (s.stuck >= kBackOutAfter * static_cast<float>(s.backed_out + 1) && s.backed_out < 2) {
    ++s.backed_out;
    s.reverse = kBackOutFor;
    s.reverse_steer = in.steer >= 0 ? -1.0f : 1.0f;
  }
  return in;
}

// The waypoints are read again now and then, in case the course was changed. False when there
// is no course to drive.
bool ComputerDriver::read_course() {
  State& s = *s_;
  if (!waypointsContainer) waypointsContainer = find_waypoints_container(world());
  auto* course = waypointsContainer.get();
  if (course && (!s.line.usable() || s.line_at < 0 || time().time - s.line_at >= 0.5)) {
    s.line_at = time().time;
    s.line.update(course->waypoints());
  }
  return course && s.line.usable();
}

// Settings a script or the inspector left out of range are brought back into it.
void ComputerDriver::mend_settings() {
  speedShare = std::isfinite(speedShare) ? std::clamp(speedShare, 0.0f, 1.5f) : kLevels[1].share;
  corneringMargin =
      std::isfinite(corneringMargin) ? std::clamp(corneringMargin, 0.1f, 1.2f) : kLevels[1].margin;
  lane = std::isfinite(lane) ? std::clamp(lane, -kMaxLane, kMaxLane) : 0;
  cornerLine = std::isfinite(cornerLine) ? std::clamp(cornerLine, -1.0f, 1.0f) : 0;
}

// Where on the course it is: the segment, the progress and the laps. Returns how far along the
// segment it stands, 0 to 1.
float ComputerDriver::find_place(const CourseLine& line, engine::Vec3 pos) {
  State& s = *s_;
  const int wraps_before = s.wraps;
  if (!s.started || glm::length(pos - s.last_pos) > kTeleported) {
    s.segment = line.nearest(pos);
    if (!s.started) {
      lane = std::clamp(line.offset(s.segment, pos), -kMaxLane, kMaxLane);
      s.lane_target = lane;
    }
  } else {
    s.segment = line.follow(s.segment, pos, s.wraps);
  }
  s.last_pos = pos;
  const int seg = s.segment;
  const float t = std::clamp(line.along(seg, pos), 0.0f, 1.0f);
  const float here =
      static_cast<float>(s.wraps) * line.length() + line.start_of(seg) + t * line.segment_length(seg);
  if (!s.started) {
    s.started = true;
    s.origin = s.lap_mark = here;
    s.checkpoint = 0;
  }
  s.progress = here - s.origin;
  targetWaypoint = line.wrap(seg + 1);
  // A lap counts when it passes waypoint 0 going forwards having covered most of the course
  // since the last one: not when it starts just behind the line, nor when it rocks across it.
  if (s.wraps > wraps_before) {
    float line_at = static_cast<float>(s.wraps) * line.length();
    if (line_at - s.lap_mark >= line.length() / 2) ++laps;
    s.lap_mark = std::max(s.lap_mark, line_at);
  }
  return t;
}

// Getting somewhere? Stuck against a wall or another car, it backs out, and after that has not
// helped either it is put back onto the course. True when that is this frame's driving.
bool ComputerDriver::out_of_trouble(CarController& car, float dt, DriveInput& in) {
  State& s = *s_;
  if (s.progress > s.checkpoint + kProgressStep) {
    s.checkpoint = s.progress;
    s.stuck = 0;
    s.backed_out = 0;
  } else {
    s.stuck += dt;
  }
  if (s.stuck >= kResetAfter) {
    s.stuck = 0;
    s.backed_out = 0;
    s.reverse = 0;
    s.checkpoint = s.progress;
    car.reset_onto_course();
    in.brake = 1;
    return true;
  }
  if (s.reverse > 0) {
    s.reverse -= dt;
    in.throttle = -1;
    in.steer = s.reverse_steer;
    return true;
  }
  return false;
}

// Other cars: the one ahead in its lane sets a speed limit (returned), and a slow one is passed.
float ComputerDriver::watch_others(CarController& car, const CourseLine& line, int seg, engine::Vec3 pos,
                                   float v, float dt) {
  State& s = *s_;
  const engine::Vec3 fwd = car.object().forward(), right = car.object().right();
  if (s.others_at < 0 || time().time - s.others_at >= 1) {
    s.others_at = time().time;
    s.others.clear();
    for (auto* c : world().find_components<CarController>())
      if (c != &car) s.others.emplace_back(c);
  }
  float follow = INFINITY;
  bool blocked = false;
  float blocker_offset = 0;
  for (auto& ref : s.others) {
    CarController* other = ref.get();
    if (!other || !other->is_active_and_enabled()) continue;
    engine::Vec3 rel = other->object().position() - pos;
    float ahead = glm::dot(rel, fwd), across = glm::dot(rel, right);
    if (ahead <= 0 || ahead > 25 || std::fabs(across) > 2.4f) continue;
    float gap = ahead - kCarLength;
    float theirs = other->forward_speed();
    float allowed = std::max(theirs, 0.0f) + std::max(gap, 0.0f) * 0.8f;
    if (allowed < follow) {
      follow = allowed;
      blocker_offset = line.offset(seg, other->object().position());
    }
    if (theirs < v - 0.5f || gap < 3) blocked = true;
  }
  s.blocked = blocked ? s.blocked + dt : std::max(0.0f, s.blocked - dt);
  if (s.blocked > 0.8f) {
    // Out to the side with more road.
    s.lane_target = blocker_offset >= 0 ? blocker_offset - 3.6f : blocker_offset + 3.6f;
    if (std::fabs(s.lane_target) > kMaxLane)
      s.lane_target = blocker_offset >= 0 ? blocker_offset + 3.6f : blocker_offset - 3.6f;
    s.lane_target = std::clamp(s.lane_target, -kMaxLane, kMaxLane);
    s.blocked = 0;
  }
  return follow;
}

// Steering: aim at a point ahead on its path, further ahead the faster it goes. Returns that
// point in the car's own axes.
engine::Vec3 ComputerDriver::steer_for(CarController& car, const CourseLine& line, int seg, engine::Vec3 pos,
                                       float v, float path, DriveInput& in) {
  const float look = std::clamp(5 + 0.55f * v, 7.0f, 28.0f);
  const engine::Vec3 aim = line.ahead(seg, pos, look, path);
  const engine::Vec3 local = glm::inverse(car.object().rotation()) * (aim - pos);
  const float bearing = std::atan2(local.x, local.z);
  const float dist = std::max(std::hypot(local.x, local.z), 1.0f);
  const float wheel_angle = std::atan(car.body.wheelbase * 2 * std::sin(bearing) / dist);
  in.steer = std::clamp(wheel_angle / std::max(car.max_steer(v), 0.01f), -1.0f, 1.0f);
  return local;
}

// Speed: what the corners ahead allow, braking in time for each.
float ComputerDriver::corner_speed(const CarController& car, const CourseLine& line, int seg, float t,
                                   float v) const {
  const WheelModel& wheel = changeable_wheels()[static_cast<std::size_t>(
      std::clamp(car.wheelModel, 0, static_cast<int>(changeable_wheels().size()) - 1))];
  const float grip = kTyreGrip * wheel.grip * kG;
  const float corner = corneringMargin * grip * 0.9f;
  const float braking = 0.75f * grip;
  float target = std::max(car.maxspeed, 0.0f) / 3.6f * speedShare;
  const float horizon = v * v / (2 * braking) + 25;
  float d = (1 - t) * line.segment_length(seg);
  for (int j = seg + 1, k = 0; d <= horizon && k < line.size(); ++j, ++k) {
    float curve = line.curvature(j);
    if (curve > 1e-4f) {
      // On the inside of the turn the lane turns tighter.
      float radius = std::max(1 / curve - lane * line.turn(j), 4.0f);
      float fastest = std::sqrt(corner * radius);
      target = std::min(target, std::sqrt(fastest * fastest + 2 * braking * d));
    }
    d += line.segment_length(j);
  }
  return target;
}

// Off its line (after a knock or a reset) it takes it gently: the speed that allows, given the
// point it aims at in the car's own axes.
float ComputerDriver::gentle_speed(engine::Vec3 local) {
  float off = std::fabs(std::atan2(local.x, std::max(local.z, 0.1f)));
  if (local.z < 0) return 6.0f;
  if (off > 0.6f) return 12.0f;
  return INFINITY;
}

void ComputerDriver::press_pedals(float target, float vf, DriveInput& in) {
  const float err = target - vf;
  if (err > 0) {
    in.throttle = std::clamp(0.3f + 0.35f * err, 0.0f, 1.0f);
  } else if (err > -1.5f) {
    in.throttle = std::clamp(0.3f + 0.2f * err, 0.0f, 1.0f);
  } else {
    in.brake = std::clamp(-0.25f * err, 0.0f, 1.0f);
  }
}

// The sharpest bend within reach draws it off its lane, towards the bend's inside (or outside)
// by a share of the road it has to spare on that side, the more the nearer and sharper the bend;
// with no bend ahead it drifts back to its lane.
float ComputerDriver::line_through_bends(const CourseLine& line, int seg, float t, float dt) {
  State& s = *s_;
  float pull = 0, want = 0;  // want: share of the spare road, positive to the right
  // From the bend it has just passed, which holds it through the apex, to those ahead.
  float d = -t * line.segment_length(seg);
  for (int j = seg, k = 0; d <= kLineLook && k < line.size(); ++j, ++k) {
    const float near = d >= 0 ? 1 - d / kLineLook : 1 + d / kLineBehind;
    const float w = std::min(line.curvature(j) / kFullBend, 1.0f) * std::max(near, 0.0f);
    if (w > pull) {
      pull = w;
      want = line.turn(j) * cornerLine * w;
    }
    d += line.segment_length(j);
  }
  const float target = want * (want >= 0 ? kMaxLane - lane : kMaxLane + lane);
  const float step = kLineSpeed * dt;
  s.line_shift =
      s.line_shift < target ? std::min(s.line_shift + step, target) : std::max(s.line_shift - step, target);
  return std::clamp(lane + s.line_shift, -kMaxLane, kMaxLane);
}

ComputerDriver& add_computer_driver(engine::SceneObject& car_root) {
  return car_root.add_component<ComputerDriver>();
}

ENGINE_REFLECT(ComputerDriver) {
  t.field("waypointsContainer", &ComputerDriver::waypointsContainer)
      .field("speedShare", &ComputerDriver::speedShare)
      .field("corneringMargin", &ComputerDriver::corneringMargin)
      .field("cornerLine", &ComputerDriver::cornerLine)
      .field("difficulty", &ComputerDriver::difficulty)
      .field("targetWaypoint", &ComputerDriver::targetWaypoint)
      .field("laps", &ComputerDriver::laps)
      .field("lane", &ComputerDriver::lane)
      .property("progress", [](ComputerDriver& d) { return d.progress(); })
      .op("SetDifficulty", &ComputerDriver::SetDifficulty);
}

}  // namespace vehicle
