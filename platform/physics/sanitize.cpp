/*
 * Tests numbers for being finite, pulls them into range and logs what was changed. The clamp
 * functions work out a repaired value and report only when it differs from the input, so good
 * values cost no text formatting. The object passed along serves only to name the culprit in the
 * log.
 */
#include "platform/physics/sanitize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace physics {

bool finite(float v) {
  return std::isfinite(v);
}
bool finite(const engine::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const engine::Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string format_number(double v) {
  // Six significant digits at most, so even "-1.79769e+308" fits with room to spare.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string format_vector(const engine::Vec3& v) {
  return "(" + format_number(v.x) + ", " + format_number(v.y) + ", " + format_number(v.z) + ")";
}

void report(std::string_view what, const engine::SceneObject& on, std::string_view detail) {
  std::string line(what);
  line += " on \"" + on.path() + "\" ";
  line += detail;
  engine::log_warning(line, "physics");
}

namespace {
// An infinity takes the fallback too, not the nearer bound; std::clamp alone would let a NaN
// through.
float fix(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

float clamp_value(float v, float lo, float hi, float fallback, std::string_view what,
                  const engine::SceneObject& on) {
  float r = fix(v, lo, hi, fallback);
  // NaN compares unequal to itself, so a repaired NaN is reported too.
  if (!(r == v)) report(what, on, "was " + format_number(v) + "; using " + format_number(r));
  return r;
}

engine::Vec3 clamp_each(engine::Vec3 v, float lo, float hi, float fallback, std::string_view what,
                        const engine::SceneObject& on) {
  // Components are repaired separately: (NaN, 2, 5) within [0, 3] and fallback 1 becomes (1, 2,
  // 3), with one log line for all.
  engine::Vec3 r(fix(v.x, lo, hi, fallback), fix(v.y, lo, hi, fallback), fix(v.z, lo, hi, fallback));
  if (!(r.x == v.x && r.y == v.y && r.z == v.z))
    report(what, on, "was " + format_vector(v) + "; using " + format_vector(r));
  return r;
}

engine::Vec3 clamp_length(engine::Vec3 v, float max_length, std::string_view what,
                          const engine::SceneObject& on) {
  if (!finite(v)) {
    report(what, on, "was " + format_vector(v) + "; using (0, 0, 0)");
    return engine::Vec3(0);
  }
  // In double: the squared length of a finite float vector can overflow a float.
  double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  if (len <= max_length) return v;
  // Keeps the direction: (3000, 4000, 0) with a limit of 1000 has length 5000, is scaled by 0.2
  // and becomes (600, 800, 0).
  engine::Vec3 r = engine::Vec3(glm::dvec3(v) * (double(max_length) / len));
  report(what, on, "was " + format_vector(v) + "; using " + format_vector(r));
  return r;
}

}  // namespace physics
