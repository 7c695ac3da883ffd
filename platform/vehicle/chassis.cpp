#include "platform/vehicle/chassis.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

constexpr float kG = 9.81f;
constexpr float kPi = 3.14159265f;
constexpr float kAirDensity = 1.2f;        // kg per cubic metre
constexpr float kGrip = 1.1f;              // tyre on tarmac
constexpr float kPeakSlipTangent = 0.12f;  // tangent of the slip angle of the most sideways grip
// Below this the slip angle is taken against this speed: at a crawl the angle means nothing.
constexpr float kSlipFloor = 3;  // m/s
// Share of the rest length the springs give under the car's weight.
constexpr float kSag = 0.35f;
constexpr float kDampCompress = 0.35f, kDampRebound = 0.55f;  // shares of critical damping
constexpr float kAntiRoll = 0.6f;                             // anti-roll bar against the springs
constexpr float kRollResistance = 0.012f;
constexpr float kLaunch = 7;  // m/s^2 the engine pulls with from rest
// m/s^2 of pull left over at top speed: the engine's power is sized from it, so that every car
// reaches its top speed whatever it is set to.
constexpr float kTopReserve = 1.5f;
constexpr float kReverseTop = 8;        // m/s
constexpr float kBrake = 10;            // m/s^2 with the pedal down, shared 60:40 front to rear
constexpr float kCoast = 0.35f;         // m/s^2 of engine braking off the throttle
constexpr float kOverTop = 8;           // m/s^2 the car is held back with above its top speed
constexpr float kBoost = 5;             // m/s^2 the boost pushes with
constexpr float kBoostTop = 1.25f;      // the boost lets the car past its top speed by this share
constexpr float kSteerRate = 2.6f;      // rad/s the steering turns
constexpr float kSteerReturn = 4;       // rad/s it comes back to the centre
constexpr float kSteerFade = 15;        // m/s at which the lock is halved
constexpr float kRollInfluence = 0.3f;  // share of the tyres' sideways lever that rolls the car
constexpr float kMinNormalUp = 0.3f;    // steeper than this is a wall, not ground
constexpr unsigned kCastEvery = 12;     // steps between a wheel's rays, at most
constexpr float kPlaneReach = 2.5f;     // metres from its last hit a wheel trusts the plane

btVector3 bt(const engine::Vec3& v) {
  return {v.x, v.y, v.z};
}

bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

float approach(float from, float to, float step) {
  if (from < to) return std::min(from + step, to);
  return std::max(from - step, to);
}

// An angle brought back within half a turn either way; it moves by far less than a turn a step.
float wrap_turn(float a) {
  if (!(std::fabs(a) < 64 * kPi)) return 0;
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

float sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// The closest hit below a wheel, passing through the car's own body (the ray starts inside it).
// Triggers are left out by their collision filter. Bullet finds rays on boxes by iteration,
// which on a ground box hundreds of metres wide lands centimetres off the top face (and a
// different few each step: the car would shake), and slowly; boxes are met exactly here, by
// their slabs, and everything else goes to Bullet's own test.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self, bool static_only)
      : ClosestRayResultCallback(from, to), self_(self), static_only_(static_only) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self_ || (static_only_ && !o->isStaticObject())) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }

  const btCollisionObject* self_;
  bool static_only_;
};

// Where a ray enters a box, and the face's normal in world axes.
bool box_hit(const btVector3& from, const btVector3& to, const btCollisionObject& o, const btBoxShape& box,
             btScalar& fraction, btVector3& normal) {
  const btTransform& t = o.getWorldTransform();
  const btTransform inv = t.inverse();
  const btVector3 a = inv * from, d = inv * to - a;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < btScalar(1e-12)) {
      if (a[k] < -half[k] || a[k] > half[k]) return false;
      continue;
    }
    btScalar t1 = (-half[k] - a[k]) / d[k], t2 = (half[k] - a[k]) / d[k];
    btScalar face = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      face = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = k;
      side = face;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  fraction = enter;
  btVector3 local(0, 0, 0);
  if (axis >= 0)
    local[axis] = side;
  else
    local = -d.normalized();  // the ray starts inside the box
  normal = t.getBasis() * local;
  return true;
}

// The broadphase's walk along a wheel's ray, as Bullet's own ray test walks it.
struct WheelCast : btBroadphaseRayCallback {
  WheelCast(const btVector3& from, const btVector3& to, const btCollisionObject* self,
            bool static_only = false)
      : result(from, to, self, static_only),
        from_(btQuaternion::getIdentity(), from),
        to_(btQuaternion::getIdentity(), to) {
    btVector3 dir = (to - from).normalized();
    for (int k = 0; k < 3; ++k) {
      m_rayDirectionInverse[k] = dir[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(const_cast<btCollisionObject*>(o)->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btScalar fraction;
      btVector3 normal;
      if (box_hit(result.m_rayFromWorld, result.m_rayToWorld, *o, *static_cast<const btBoxShape*>(shape),
                  fraction, normal) &&
          fraction <= result.m_closestHitFraction) {
        btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
        result.addSingleResult(r, true);
      }
      return true;
    }
    btCollisionWorld::rayTestSingle(from_, to_, const_cast<btCollisionObject*>(o), shape,
                                    o->getWorldTransform(), result);
    return true;
  }

  WheelRay result;
  btTransform from_, to_;
};

struct Contact {
  btVector3 point, normal;
  btRigidBody* ground = nullptr;  // a body that moves, to push back on
  float force = 0;
};

}  // namespace

float static_hit(btCollisionWorld& world, engine::Vec3 from, engine::Vec3 to) {
  const btVector3 a = bt(from), b = bt(to);
  if (!finite(a) || !finite(b) || (b - a).length2() < 1e-8f) return -1;
  WheelCast ray(a, b, nullptr, true);
  world.getBroadphase()->rayTest(a, b, ray);
  return ray.result.hasHit() ? ray.result.m_closestHitFraction : -1;
}

Chassis::Chassis() {
  configure(ChassisSetup{});
}

void Chassis::configure(const ChassisSetup& s) {
  setup_ = s;
  const float x = s.body.track / 2, z = s.body.wheelbase / 2, y = s.body.hardpoint_height;
  const engine::Vec3 at[4] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
  for (int i = 0; i < 4; ++i) {
    wheels_[i].hardpoint = at[i];
    wheels_[i].front = i < 2;
    wheels_[i].left = i % 2 == 0;
  }
}

float Chassis::spring_rate(int axle) const {
  return setup_.mass / 4 * kG / (kSag * setup_.rest[axle]);
}

float Chassis::camber_grip(float degrees) {
  // A little camber helps the tyre corner; a lot stands it on its edge.
  float a = std::fabs(degrees);
  return std::clamp(1 + 0.03f * a - 0.005f * a * a, 0.5f, 1.1f);
}

float Chassis::max_steer(float speed_ms) const {
  return setup_.steer_lock / (1 + std::fabs(speed_ms) / kSteerFade);
}

int Chassis::grounded() const {
  int n = 0;
  for (const auto& w : wheels_) n += w.grounded;
  return n;
}

bool Chassis::sliding() const {
  for (const auto& w : wheels_)
    if (w.grounded && w.slide > 2) return true;
  return false;
}

void Chassis::rest_pose() {
  for (auto& w : wheels_) {
    w.length = setup_.rest[w.front ? 0 : 1] * (1 - kSag);
    w.load = 0;
    w.slide = w.slip_across = w.slip_along = 0;
    w.grounded = false;
  }
}

// The car's motion at the start of a step and what the step works out on the way. Every tyre
// works from that motion, so none of them sees what the others did to it and the result does
// not depend on the order of the wheels.
struct Chassis::Frame {
  Frame(btRigidBody& b, const DriveInput& input, float step)
      : body(b), in(input), h(step), basis(b.getWorldTransform().getBasis()) {
    right = basis.getColumn(0);
    up = basis.getColumn(1);
    fwd = basis.getColumn(2);
    o = b.getWorldTransform().getOrigin();  // the centre of mass
    v = b.getLinearVelocity();
    w = b.getAngularVelocity();
    vf = v.dot(fwd);
  }
  btRigidBody& body;
  DriveInput in;
  float h;
  btMatrix3x3 basis;
  btVector3 right, up, fwd, o, v, w;
  float vf;
  float steer_at[2];  // each front wheel's angle
  Contact contact[4];
  float compression[4] = {0, 0, 0, 0};
  int grounded = 0;
  // The engine and brakes.
  float vmax = 0, pull = 0, hold_back = 0, brake = 0;
};

// Where a tyre meets the road: its directions along and across, its lever from the centre of
// mass and the contact's speeds along those directions.
struct Chassis::TyrePatch {
  btVector3 along, across, at;
  float vl, vs;
};

struct Chassis::TyreForce {
  float along, across;
};

struct Chassis::Hit {
  btVector3 point, normal;
  float distance = 0;
  const btCollisionObject* object = nullptr;
};

void Chassis::step(btRigidBody& body, btCollisionWorld& world, const DriveInput& in_raw, float h) {
  if (!(h > 0)) return;
  DriveInput in = in_raw;
  in.throttle = std::isfinite(in.throttle) ? std::clamp(in.throttle, -1.0f, 1.0f) : 0.0f;
  in.brake = std::isfinite(in.brake) ? std::clamp(in.brake, 0.0f, 1.0f) : 0.0f;
  in.steer = std::isfinite(in.steer) ? std::clamp(in.steer, -1.0f, 1.0f) : 0.0f;

  Frame f(body, in, h);
  forward_speed_ = f.vf;
  turn_wheels(f);
  find_ground(f, world);
  for (int i = 0; i < 4; ++i) push_spring(f, i);
  engine_and_brakes(f);
  const float grip = kGrip * setup_.wheel.grip;
  const btVector3& inv_inertia = body.getInvInertiaDiagLocal();
  const float easiest_turn = std::max({inv_inertia.x(), inv_inertia.y(), inv_inertia.z()});
  for (int i = 0; i < 4; ++i) push_tyre(f, i, grip, easiest_turn);
  push_air(f);
}

// Steering, with the inner wheel turned further so that both roll round the same centre.
void Chassis::turn_wheels(Frame& f) {
  const ChassisSetup& s = setup_;
  float target = f.in.steer * max_steer(f.vf);
  float rate = std::fabs(target) < std::fabs(steer_) ? kSteerReturn : kSteerRate;
  steer_ = approach(steer_, target, rate * f.h);
  f.steer_at[0] = f.steer_at[1] = steer_;
  if (std::fabs(steer_) > 1e-4f) {
    float turn = s.body.wheelbase / std::tan(std::fabs(steer_));
    float inner = std::atan(s.body.wheelbase / std::max(turn - s.body.track / 2, 0.1f));
    float outer = std::atan(s.body.wheelbase / (turn + s.body.track / 2));
    // Turning right, the right wheel (index 1) is the inner one.
    f.steer_at[0] = sign(steer_) * (steer_ > 0 ? outer : inner);
    f.steer_at[1] = sign(steer_) * (steer_ > 0 ? inner : outer);
  }
}

// Suspension: where each wheel meets the ground, its spring's length and what it stands on.
void Chassis::find_ground(Frame& f, btCollisionWorld& world) {
  const ChassisSetup& s = setup_;
  ++steps_;
  for (int i = 0; i < 4; ++i) {
    WheelState& ws = wheels_[i];
    const int axle = ws.front ? 0 : 1;
    const float rest = s.rest[axle];
    const float reach = rest + s.wheel.radius;
    ws.steer = ws.front ? f.steer_at[i] : 0;
    const btVector3 top = f.o + f.basis * bt(ws.hardpoint - s.com);
    Hit hit;
    if (!ground_under(f, world, i, top, reach, hit) || hit.normal.dot(f.up) < kMinNormalUp ||
        hit.distance > reach) {
      ws.grounded = false;
      continue;
    }
    const float length = hit.distance - s.wheel.radius;
    ws.grounded = true;
    ws.length = std::clamp(length, 0.0f, rest);
    f.compression[i] = rest - ws.length;
    f.contact[i].point = hit.point;
    f.contact[i].normal = hit.normal;
    auto* other = hit.object ? const_cast<btRigidBody*>(btRigidBody::upcast(hit.object)) : nullptr;
    if (other && other->getInvMass() > 0) f.contact[i].ground = other;
    // Past the end of its travel the wheel is on the bump stop, much stiffer than the spring.
    if (length < 0) f.compression[i] += -length * 6;
  }
  for (const auto& ws : wheels_) f.grounded += ws.grounded;
}

// Each wheel casts its ray at the ground every few steps (the wheels in turn) and between casts
// meets the ground where its ray crosses the plane the last cast found: exact on flat and evenly
// sloping road, for a fraction of the rays. False when the ray meets nothing to stand on.
bool Chassis::ground_under(const Frame& f, btCollisionWorld& world, int i, const btVector3& top, float reach,
                           Hit& hit) {
  Ground& g = ground_[i];
  g.found = false;
  bool cast = !g.valid || g.moving || (steps_ + 3 * static_cast<unsigned>(i)) % kCastEvery == 0;
  if (!cast) {
    const btVector3 p0 = bt(g.point);
    hit.normal = bt(g.normal);
    const float facing = hit.normal.dot(f.up);
    hit.distance = facing > kMinNormalUp ? hit.normal.dot(top - p0) / facing : 0;
    hit.point = top - f.up * hit.distance;
    // Too far from where the ray last landed for the plane to stand for the ground there.
    cast = facing <= kMinNormalUp || (hit.point - p0).length2() > kPlaneReach * kPlaneReach;
    hit.object = nullptr;  // fixed ground: nothing to push back on
  }
  if (!cast) return true;
  const btVector3 bottom = top - f.up * reach;
  WheelCast cast_ray(top, bottom, &f.body);
  world.getBroadphase()->rayTest(top, bottom, cast_ray);
  const WheelRay& ray = cast_ray.result;
  hit.normal = ray.m_hitNormalWorld;
  g.valid = ray.hasHit() && finite(hit.normal) && hit.normal.length2() > 1e-6f;
  if (!g.valid) return false;
  hit.normal.normalize();
  hit.point = ray.m_hitPointWorld;
  hit.distance = ray.m_closestHitFraction * reach;
  hit.object = ray.m_collisionObject;
  g.point = engine::Vec3(hit.point.x(), hit.point.y(), hit.point.z());
  g.normal = engine::Vec3(hit.normal.x(), hit.normal.y(), hit.normal.z());
  g.object = hit.object;
  g.found = true;
  g.moving = !hit.object->isStaticObject();
  return true;
}

// The spring, damper and anti-roll bar of wheel i, pushing the body and what the wheel stands on.
void Chassis::push_spring(Frame& f, int i) {
  const ChassisSetup& s = setup_;
  const float m = s.mass;
  WheelState& ws = wheels_[i];
  if (!ws.grounded) {
    ws.load = 0;
    ws.slide = ws.slip_across = ws.slip_along = 0;
    // Unloaded, the spring pushes the wheel back out, quickly but not in one step.
    ws.length = approach(ws.length, s.rest[ws.front ? 0 : 1], 3 * f.h);
    return;
  }
  const int axle = ws.front ? 0 : 1;
  const float k = spring_rate(axle);
  const float critical = 2 * std::sqrt(k * m / 4);
  Contact& c = f.contact[i];
  btVector3 at = c.point - f.o;
  btVector3 vc = f.v + f.w.cross(at);
  if (c.ground) vc -= c.ground->getVelocityInLocalPoint(c.point - c.ground->getCenterOfMassPosition());
  float closing = -vc.dot(c.normal) / std::max(c.normal.dot(f.up), kMinNormalUp);
  float damping = critical * (closing > 0 ? kDampCompress : kDampRebound) * closing;
  // The anti-roll bar pushes the more compressed side up and pulls the other down.
  const int pair = i ^ 1;
  float bar = kAntiRoll * k * (f.compression[i] - f.compression[pair]);
  c.force = std::clamp(k * f.compression[i] + damping + bar, 0.0f, m * kG * 3);
  ws.load = c.force;
  btVector3 spring = c.normal * (c.force * f.h);
  if (!finite(spring)) return;
  f.body.applyImpulse(spring, at);
  if (c.ground) {
    c.ground->activate(true);
    c.ground->applyImpulse(-spring, c.point - c.ground->getCenterOfMassPosition());
  }
}

// The engine's pull, shared by the driven wheels, and what holds the car back.
void Chassis::engine_and_brakes(Frame& f) const {
  const ChassisSetup& s = setup_;
  const float m = s.mass;
  const float vf = f.vf;
  const DriveInput& in = f.in;
  f.vmax = std::max(s.top_speed, 0.0f);
  const float vmax = f.vmax;
  const float limit = in.boost ? vmax * kBoostTop : vmax;
  float pull = 0, hold_back = 0;
  if (in.throttle > 0) {
    float power = vmax * (m * kTopReserve + 0.5f * kAirDensity * s.body.drag_area * vmax * vmax +
                          kRollResistance * m * kG);
    float most = std::min(m * kLaunch, power / std::max(vf, 1.0f));
    float fade = std::clamp((limit - vf) / (0.04f * limit + 0.1f), 0.0f, 1.0f);
    pull = in.throttle * most * fade;
  } else if (in.throttle < 0) {
    float fade = std::clamp((kReverseTop + vf) / 2, 0.0f, 1.0f);
    pull = in.throttle * m * kLaunch * 0.6f * fade;
  } else {
    hold_back = m * kCoast;
  }
  // Above the top speed (it was just lowered, or a boost ended) the engine holds back hard.
  if (vf > limit + 0.3f)
    hold_back += m * kOverTop * std::clamp((vf - limit) / (0.05f * limit + 1), 0.0f, 1.0f);
  if (vf < -kReverseTop - 0.3f) hold_back += m * kOverTop;
  float brake = in.brake * m * kBrake;
  // A car left standing keeps its brakes on, so that it does not creep down a slope.
  if (std::fabs(in.throttle) < 0.05f && std::fabs(vf) < 0.6f) brake = std::max(brake, 0.3f * m * kBrake);
  f.pull = pull;
  f.hold_back = hold_back;
  f.brake = brake;
}

// Tyre i: its contact's motion turns the wheel, and its grip pushes the body.
void Chassis::push_tyre(Frame& f, int i, float grip, float easiest_turn) {
  WheelState& ws = wheels_[i];
  if (!ws.grounded) {
    ws.spin = wrap_turn(ws.spin + spin_rate_[i] * f.h);
    spin_rate_[i] *= std::max(0.0f, 1 - 0.5f * f.h);
    return;
  }
  Contact& c = f.contact[i];
  const btVector3& n = c.normal;
  btVector3 heading = ws.front ? f.fwd * std::cos(ws.steer) + f.right * std::sin(ws.steer) : f.fwd;
  btVector3 along = heading - n * heading.dot(n);
  if (along.length2() < 1e-6f) return;
  along.normalize();
  const btVector3 across = n.cross(along);  // to the wheel's right
  const btVector3 at = c.point - f.o;
  btVector3 vc = f.v + f.w.cross(at);
  if (c.ground) vc -= c.ground->getVelocityInLocalPoint(c.point - c.ground->getCenterOfMassPosition());
  const TyrePatch p{along, across, at, vc.dot(along), vc.dot(across)};
  spin_rate_[i] = p.vl / setup_.wheel.radius;
  ws.spin = wrap_turn(ws.spin + spin_rate_[i] * f.h);

  if (ws.load < 1) {
    ws.slide = ws.slip_across = ws.slip_along = 0;
    return;
  }
  const TyreForce t = tyre_force(f, i, p, grip, easiest_turn);
  btVector3 lever = at - f.up * (at.dot(f.up) * (1 - kRollInfluence));
  btVector3 tyre = (along * t.along + across * t.across) * f.h;
  if (!finite(tyre)) return;
  f.body.applyImpulse(tyre, lever);
  if (c.ground) c.ground->applyImpulse(-tyre, c.point - c.ground->getCenterOfMassPosition());
}

// What tyre i pulls (or brakes) and corners with, within its grip; sets how much it slides.
Chassis::TyreForce Chassis::tyre_force(const Frame& f, int i, const TyrePatch& p, float grip,
                                       float easiest_turn) {
  const ChassisSetup& s = setup_;
  WheelState& ws = wheels_[i];
  const Contact& c = f.contact[i];
  const float h = f.h, load = ws.load, vl = p.vl, vs = p.vs;
  // What each tyre may do at most to the speed at its contact in this step: stop it, never
  // reverse it. Shared by the tyres on the ground, since all of them act on the same body.
  // The body's mass as felt at the contact is worked out only where the limit can bite: a
  // bound below it (every mass there at the lever's full length on the body's easiest axis)
  // settles most tyres at speed.
  const float share = 1.0f / static_cast<float>(f.grounded);
  const float least_mass = 0.99f / (f.body.getInvMass() + p.at.length2() * easiest_turn);
  auto stop = [&](float speed, const btVector3& dir, float wanted) {
    float bound = std::fabs(speed) * least_mass / h * share;
    if (wanted <= bound) return wanted;
    const float mass = 1 / f.body.computeImpulseDenominator(c.point, dir);
    return std::min(wanted, std::fabs(speed) * mass / h * share);
  };

  const float drive_share = (ws.front ? s.body.front_drive : 1 - s.body.front_drive) / 2;
  const float brake_share = (ws.front ? 0.6f : 0.4f) / 2;
  float resist = f.brake * brake_share + f.hold_back * drive_share + kRollResistance * load;
  float f_along = f.pull * drive_share - sign(vl) * stop(vl, p.along, resist);

  const float camber = s.camber[ws.front ? 0 : 1];
  const float mu_along = grip * (1 - 0.01f * std::fabs(camber));
  const float mu_across = grip * camber_grip(camber);
  // The slip angle by its tangent, which serves the tyre's curve as well as the angle.
  const float x = std::fabs(vs) / (std::max(std::fabs(vl), kSlipFloor) * kPeakSlipTangent);
  const float curve = x < 1 ? x * (2 - x) : std::max(0.75f, 1 - 0.08f * (x - 1));
  float f_across = -sign(vs) * stop(vs, p.across, mu_across * load * curve);

  // Pulling and cornering share one grip. Cornering has it first, as a car's traction and
  // brake control give it: what is left may pull or brake, and the rest spins or locks.
  const float uc = f_across / (mu_across * load);
  const float room = std::sqrt(std::max(0.0f, 1 - uc * uc)) * mu_along * load;
  ws.slip_across = x > 1.5f ? std::fabs(vs) : 0;
  float beyond = 0;  // what the wheel spins or locks by past the grip
  // A tyre braking or pulling at its limit runs a little slower or faster than the road: it
  // scrubs at about a tenth of the speed it rolls at. Read for the sounds; the force is the same.
  const float use = room > 0 ? std::fabs(f_along) / room : 0;
  ws.slip_along = 0.12f * std::fabs(vl) * std::clamp((use - 0.85f) / 0.15f, 0.0f, 1.0f);
  if (std::fabs(f_along) > room) {
    beyond = (std::fabs(f_along) - room) / (mu_along * load) * 10;
    f_along = sign(f_along) * room;
  }
  ws.slip_along += beyond;
  ws.slide = std::max(ws.slip_across, beyond);
  return {f_along, f_across};
}

// Air and boost, through the centre of mass.
void Chassis::push_air(Frame& f) const {
  const ChassisSetup& s = setup_;
  const float m = s.mass, vf = f.vf, vmax = f.vmax;
  btVector3 air =
      -f.v * (0.5f * kAirDensity * s.body.drag_area * f.v.length()) - f.up * (s.body.downforce * vf * vf);
  if (f.in.boost && vf < vmax * kBoostTop)
    air += f.fwd * (m * kBoost * std::clamp((vmax * kBoostTop - vf) / (0.05f * vmax + 1), 0.0f, 1.0f));
  btVector3 j = air * f.h;
  if (finite(j)) f.body.applyCentralImpulse(j);
}

}  // namespace vehicle
