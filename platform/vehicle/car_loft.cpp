#include "platform/vehicle/car_loft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vehicle {

namespace {

using engine::Color;
using engine::Vec3;
using render::MeshData;

constexpr float kPi = 3.14159265f;

struct Grid {
  int stations, ring;  // along the car, round each section
  bool sharp_arches;
};

Grid grid_of(LoftDetail detail) {
  switch (detail) {
    case LoftDetail::near:
      return {36, 32, true};
    case LoftDetail::mid:
      return {20, 18, true};
    case LoftDetail::far:
      break;
  }
  return {12, 12, false};
}

float smoothstep(float lo, float hi, float v) {
  const float t = std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The slope of a field at station i that keeps each stretch between its end values (no bulge
// past a station that is a top or a bottom): zero where the neighbouring secants disagree.
float slope_at(const std::vector<Station>& s, std::size_t i, float Station::*field) {
  auto secant = [&](std::size_t k) { return (s[k + 1].*field - s[k].*field) / (s[k + 1].z - s[k].z); };
  if (i == 0) return secant(0);
  if (i + 1 == s.size()) return secant(i - 1);
  const float a = secant(i - 1), b = secant(i);
  if (a * b <= 0) return 0;
  return 2 / (1 / a + 1 / b);  // the harmonic mean never overshoots
}

float along(const Station& a, const Station& b, float ma, float mb, float t, float field_a, float field_b) {
  const float h = b.z - a.z, t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * field_a + (t3 - 2 * t2 + t) * h * ma + (-2 * t3 + 3 * t2) * field_b +
         (t3 - t2) * h * mb;
}

// The section's outline: half width at height y (road heights), before the arches.
float half_width_at(const CarDesign& d, const Station& s, float y) {
  const float yc = (s.bottom + s.top) / 2, h = (s.top - s.bottom) / 2;
  const float q = std::clamp((y - yc) / h, -1.0f, 1.0f);
  const float n = q >= 0 ? s.roundness : std::max(s.roundness, 5.0f);
  const float x = s.half_width * std::pow(std::max(1 - std::pow(std::fabs(q), n), 0.0f), 1 / n);
  // The cabin leans in above the window line.
  const float t = smoothstep(d.belt, d.belt + 0.45f, y);
  return x * (1 - (1 - d.tumblehome) * t);
}

bool inside(const CarDesign& d, float z, float x, float y) {
  const Station s = section_at(d, z);
  return y >= s.bottom && y <= s.top && std::fabs(x) <= half_width_at(d, s, y);
}

float front_z(const CarDesign& d) {
  return d.stations.front().z;
}
float back_z(const CarDesign& d) {
  return d.stations.back().z;
}

// Where the body's surface is at (x, y), seen from the nose (front) or the tail: the z of the
// first section that holds the point, coming from that end.
float surface_z(const CarDesign& d, float x, float y, bool front) {
  const float end = front ? front_z(d) : back_z(d), step = front ? -0.005f : 0.005f;
  float out = end, in = end;
  if (!inside(d, end, x, y)) {
    for (int k = 1; k < 200; ++k) {
      in = end + step * static_cast<float>(k);
      if (inside(d, in, x, y)) break;
      out = in;
    }
    for (int k = 0; k < 10; ++k) {
      const float mid = (in + out) / 2;
      (inside(d, mid, x, y) ? in : out) = mid;
    }
  }
  return in;
}

// A point on the nose or the tail at (x, y) with its outward normal.
Vec3 surface_normal(const CarDesign& d, float x, float y, bool front) {
  const float e = 0.02f;
  const float zx = (surface_z(d, x + e, y, front) - surface_z(d, x - e, y, front)) / (2 * e);
  const float zy = (surface_z(d, x, y + e, front) - surface_z(d, x, y - e, front)) / (2 * e);
  return glm::normalize(front ? Vec3(-zx, -zy, 1) : Vec3(zx, zy, -1));
}

Vec3 to_car(Vec3 road) {
  return {road.x, road.y - kRoadBelowOrigin, road.z};
}

// The loft's grid: stations along the car from the nose, each a ring of points.
struct Loft {
  std::vector<float> z;
  std::vector<Vec3> points;  // road heights, station by station
  std::vector<Color> colors;
  // The paint's tone under a point the arch cut moved: a face reaching out of the arch wears
  // it there, so the dark of the wheel well stays inside the arch rather than bleeding up the
  // fender in teeth.
  std::vector<std::optional<Color>> lip;
  std::vector<Vec3> normals;
  int ring = 0;
  Vec3 at(int station, int j) const { return points[static_cast<std::size_t>(station * ring + (j % ring))]; }
  std::uint32_t index(int station, int j) const {
    return static_cast<std::uint32_t>(station * ring + (j % ring));
  }
};

// How far the fenders rise over the wheels at z, so that a low hood still covers the tyres.
float fender_rise(const CarDesign& d, const Station& s, float z) {
  float rise = 0;
  for (float axle : {d.wheelbase / 2, -d.wheelbase / 2}) {
    const float q = (z - axle) / (d.arch_radius * 1.4f);
    if (std::fabs(q) >= 1) continue;
    const float need = kWheelCentreHeight + d.arch_radius + 0.1f - s.top;
    rise = std::max(rise, need * (1 - q * q) * (1 - q * q));
  }
  return std::max(rise, 0.0f);
}

// The scoop on the hood: its height at z, between the windscreen and the nose.
float bump_at(const CarDesign& d, float z) {
  if (d.bump <= 0 || d.glass.empty()) return 0;
  const float from = d.glass.front().z_to + 0.1f, to = front_z(d) - 0.4f;
  return d.bump * smoothstep(from, from + 0.3f, z) * (1 - smoothstep(to - 0.3f, to, z));
}

float tone(const CarDesign& d, const Station& s, float z, float y) {
  const bool near_end = z > front_z(d) - 0.28f || z < back_z(d) + 0.24f;
  if (near_end && y < s.bottom + 0.17f) return 0.2f;  // the bumpers
  if (y < s.bottom + 0.07f) return 0.25f;             // the sills
  return 1;
}

// A section ready to be walked round: the station at z with the fenders' rise, the hood's
// scoop and the arch's height there.
struct Ring {
  Station s;
  float yc, h, rise, bump;
  float arch = -1;  // the arch's top at this z, or -1 away from the wheels
  float x_in;       // the arch is cut outside this
};

Ring ring_at(const CarDesign& d, float z) {
  Ring r;
  r.s = section_at(d, z);
  r.yc = (r.s.bottom + r.s.top) / 2;
  r.h = (r.s.top - r.s.bottom) / 2;
  r.rise = fender_rise(d, r.s, z);
  r.bump = bump_at(d, z);
  r.x_in = d.track / 2 - 0.2f;
  for (float axle : {d.wheelbase / 2, -d.wheelbase / 2}) {
    const float dz = z - axle;
    if (std::fabs(dz) < d.arch_radius)
      r.arch = kWheelCentreHeight + std::sqrt(d.arch_radius * d.arch_radius - dz * dz);
  }
  return r;
}

// The point at angle a round the section (0 the right side, a quarter turn the top), in road
// heights; `in_arch` tells whether the arch cut moved it.
Vec3 ring_point(const CarDesign& d, const Ring& r, float a, bool* in_arch = nullptr) {
  const float c = std::cos(a), sn = std::sin(a);
  const float n = sn >= 0 ? r.s.roundness : std::max(r.s.roundness, 5.0f);
  float y = r.yc + r.h * std::copysign(std::pow(std::fabs(sn), 2 / n), sn);
  float x = std::copysign(r.s.half_width * std::pow(std::fabs(c), 2 / n), c);
  x *= 1 - (1 - d.tumblehome) * smoothstep(d.belt, d.belt + 0.45f, y);
  if (sn > 0) {
    const float up = std::clamp((y - r.yc) / r.h, 0.0f, 1.0f), side = std::fabs(x) / r.s.half_width;
    y += r.rise * up * smoothstep(0.3f, 0.8f, side);
    y += r.bump * up * (1 - smoothstep(0.15f, 0.4f, side));
  }
  const bool cut = std::fabs(x) > r.x_in && y < r.arch;
  if (cut) y = r.arch;
  if (in_arch) *in_arch = cut;
  return {x, y, r.s.z};
}

// The stations' places along the car, nose first: closer together at the ends, where the
// nose and the tail round off, and in pairs a hair apart at each end of each arch, so the arch
// starts sharply instead of fading in over a station.
std::vector<float> station_places(const CarDesign& d, Grid g) {
  std::vector<float> z;
  const float z0 = front_z(d), z1 = back_z(d);
  for (int k = 0; k < g.stations; ++k) {
    const float u = static_cast<float>(k) / static_cast<float>(g.stations - 1);
    const float t = u * 0.6f + (0.5f - 0.5f * std::cos(kPi * u)) * 0.4f;
    z.push_back(z0 + (z1 - z0) * t);
  }
  if (!g.sharp_arches) return z;
  std::vector<float> ends;
  for (float axle : {d.wheelbase / 2, -d.wheelbase / 2})
    for (float end : {axle + d.arch_radius, axle - d.arch_radius})
      for (float side : {-0.006f, 0.006f}) ends.push_back(end + side);
  std::erase_if(z, [&](float v) {
    return std::any_of(ends.begin(), ends.end(), [&](float e) { return std::fabs(v - e) < 0.03f; });
  });
  z.insert(z.end(), ends.begin(), ends.end());
  std::sort(z.begin(), z.end(), std::greater<float>());
  return z;
}

// The angles round one section. Over a wheel the first point above the arch on each side is
// moved down to just over the arch's top, so the arch's edge is crisp.
std::vector<float> ring_angles(const CarDesign& d, const Ring& r, int count) {
  std::vector<float> a(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j)
    a[static_cast<std::size_t>(j)] = 2 * kPi * static_cast<float>(j) / static_cast<float>(count);
  if (r.arch < 0) return a;
  // The right side from the bottom up: angles -a quarter turn to a quarter turn.
  auto angle = [&](int j) {
    const float v = a[static_cast<std::size_t>(j)];
    return v > kPi ? v - 2 * kPi : v;
  };
  bool below = false;
  for (int step = 1; step < count / 2; ++step) {
    const int j = (3 * count / 4 + step) % count, before = (j + count - 1) % count;
    bool cut = false;
    const Vec3 p = ring_point(d, r, angle(j), &cut);
    if (cut) {
      below = true;
      continue;
    }
    if (!below && p.y < r.arch) continue;  // the underside, inside the wheels
    if (!below) break;
    float lo = angle(before), hi = angle(j);
    for (int k = 0; k < 24; ++k) {
      const float mid = (lo + hi) / 2;
      (ring_point(d, r, mid).y < r.arch + 0.01f ? lo : hi) = mid;
    }
    a[static_cast<std::size_t>(j)] = hi;
    a[static_cast<std::size_t>((count / 2 - j + count) % count)] = kPi - hi;  // the left side mirrors it
    break;
  }
  return a;
}

Loft loft(const CarDesign& d, Grid g) {
  Loft l;
  l.ring = g.ring;
  l.z = station_places(d, g);
  for (float z : l.z) {
    const Ring r = ring_at(d, z);
    for (float a : ring_angles(d, r, g.ring)) {
      bool cut = false;
      const Vec3 p = ring_point(d, r, a, &cut);
      const float body = tone(d, r.s, z, p.y), shade = cut ? 0.08f : body;  // dark inside the arch
      l.points.push_back(p);
      l.colors.push_back({shade, shade, shade, 1});
      l.lip.push_back(cut ? std::optional<Color>(Color{body, body, body, 1}) : std::nullopt);
    }
  }
  // Smooth normals: each point's faces, weighted by their area.
  l.normals.assign(l.points.size(), Vec3(0));
  for (int k = 0; k + 1 < g.stations; ++k)
    for (int j = 0; j < g.ring; ++j) {
      const std::uint32_t a = l.index(k, j), b = l.index(k, j + 1), c = l.index(k + 1, j),
                          e = l.index(k + 1, j + 1);
      for (auto [p, q, r] : {std::array{a, e, b}, std::array{a, c, e}}) {
        const Vec3 n = glm::cross(l.points[q] - l.points[p], l.points[r] - l.points[p]);
        l.normals[p] += n;
        l.normals[q] += n;
        l.normals[r] += n;
      }
    }
  for (Vec3& n : l.normals) n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vec3(0, 1, 0);
  return l;
}

std::uint32_t add_vertex(MeshData& m, Vec3 p, Vec3 n, Color c) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.colors.push_back(c);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void add_shell(MeshData& m, const CarDesign& d, const Loft& l) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (std::size_t i = 0; i < l.points.size(); ++i)
    add_vertex(m, to_car(l.points[i]), l.normals[i], l.colors[i]);
  std::vector<std::uint32_t> lip(l.points.size());
  for (std::size_t i = 0; i < l.points.size(); ++i)
    lip[i] = l.lip[i] ? add_vertex(m, to_car(l.points[i]), l.normals[i], *l.lip[i])
                      : base + static_cast<std::uint32_t>(i);
  const int stations = static_cast<int>(l.z.size());
  for (int k = 0; k + 1 < stations; ++k)
    for (int j = 0; j < l.ring; ++j) {
      const std::uint32_t a = l.index(k, j), b = l.index(k, j + 1), c = l.index(k + 1, j),
                          e = l.index(k + 1, j + 1);
      for (auto tri : {std::array{a, e, b}, std::array{a, c, e}}) {
        // Only a face wholly inside the arch is dark.
        const bool inside =
            std::all_of(tri.begin(), tri.end(), [&](std::uint32_t i) { return l.lip[i].has_value(); });
        for (std::uint32_t i : tri) m.indices.push_back(inside ? base + i : lip[i]);
      }
    }
  // The ends: flat, closed by rings shrinking to the middle.
  for (int end = 0; end < 2; ++end) {
    const int k = end == 0 ? 0 : stations - 1;
    const Vec3 normal(0, 0, end == 0 ? 1.0f : -1.0f);
    Vec3 middle(0);
    for (int j = 0; j < l.ring; ++j) middle += l.at(k, j);
    middle /= static_cast<float>(l.ring);
    const Station s = section_at(d, l.z[static_cast<std::size_t>(k)]);
    std::vector<std::uint32_t> outer;
    for (int j = 0; j < l.ring; ++j)
      outer.push_back(add_vertex(m, to_car(l.at(k, j)), normal, l.colors[l.index(k, j)]));
    for (float scale : {0.66f, 0.33f}) {
      std::vector<std::uint32_t> inner;
      for (int j = 0; j < l.ring; ++j) {
        const Vec3 p = middle + (l.at(k, j) - middle) * scale;
        const float shade = tone(d, s, p.z, p.y);
        inner.push_back(add_vertex(m, to_car(p), normal, {shade, shade, shade, 1}));
      }
      for (int j = 0; j < l.ring; ++j) {
        const std::uint32_t a = outer[static_cast<std::size_t>(j)],
                            b = outer[static_cast<std::size_t>((j + 1) % l.ring)],
                            c = inner[static_cast<std::size_t>(j)],
                            e = inner[static_cast<std::size_t>((j + 1) % l.ring)];
        if (end == 0)
          m.indices.insert(m.indices.end(), {a, b, e, a, e, c});
        else
          m.indices.insert(m.indices.end(), {a, e, b, a, c, e});
      }
      outer = inner;
    }
    const float shade = tone(d, s, middle.z, middle.y);
    const std::uint32_t centre = add_vertex(m, to_car(middle), normal, {shade, shade, shade, 1});
    for (int j = 0; j < l.ring; ++j) {
      const std::uint32_t a = outer[static_cast<std::size_t>(j)],
                          b = outer[static_cast<std::size_t>((j + 1) % l.ring)];
      if (end == 0)
        m.indices.insert(m.indices.end(), {centre, a, b});
      else
        m.indices.insert(m.indices.end(), {centre, b, a});
    }
  }
}

// A closed box, each face flat.
void add_box(MeshData& m, Vec3 centre, Vec3 half, engine::Quat turn, Color c) {
  static const int kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                   {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  static const Vec3 kNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    std::uint32_t v[4];
    for (int k = 0; k < 4; ++k) {
      const int i = kFaces[f][k];
      const Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
      v[k] = add_vertex(m, centre + turn * corner, turn * kNormals[f], c);
    }
    m.indices.insert(m.indices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  }
}

// A closed tube along z from `from` back to `to`, for the exhaust pipes.
void add_pipe(MeshData& m, Vec3 from, float to_z, float radius, Color c) {
  constexpr int kSides = 8;
  std::uint32_t front[kSides], back[kSides];
  for (int k = 0; k < kSides; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / kSides;
    const Vec3 out(std::cos(a), std::sin(a), 0);
    front[k] = add_vertex(m, from + out * radius, out, c);
    back[k] = add_vertex(m, Vec3(from.x, from.y, to_z) + out * radius, out, c);
  }
  for (int k = 0; k < kSides; ++k) {
    const int n = (k + 1) % kSides;
    m.indices.insert(m.indices.end(), {front[k], back[n], front[n], front[k], back[k], back[n]});
  }
  // The open end: dark in the middle.
  const std::uint32_t f = add_vertex(m, from, Vec3(0, 0, 1), c),
                      b = add_vertex(m, Vec3(from.x, from.y, to_z), Vec3(0, 0, -1), {0.02f, 0.02f, 0.02f, 1});
  for (int k = 0; k < kSides; ++k) {
    const int n = (k + 1) % kSides;
    m.indices.insert(m.indices.end(), {f, front[k], front[n], b, back[n], back[k]});
  }
}

// A rounded rectangle laid on the nose or the tail round (x, y), just out from the surface.
void add_decal(MeshData& m, const CarDesign& d, float x, float y, float half_w, float half_h, bool front,
               float lift, Color c) {
  constexpr int kPoints = 16;
  auto place = [&](float px, float py) {
    const Vec3 n = surface_normal(d, px, py, front);
    return add_vertex(m, to_car(Vec3(px, py, surface_z(d, px, py, front)) + n * lift), n, c);
  };
  const std::uint32_t centre = place(x, y);
  std::uint32_t rim[kPoints];
  for (int k = 0; k < kPoints; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / kPoints;
    const float ca = std::cos(a), sa = std::sin(a);
    rim[k] = place(x + half_w * std::copysign(std::sqrt(std::fabs(ca)), ca),
                   y + half_h * std::copysign(std::sqrt(std::fabs(sa)), sa));
  }
  for (int k = 0; k < kPoints; ++k) {
    const std::uint32_t a = rim[k], b = rim[(k + 1) % kPoints];
    if (front)
      m.indices.insert(m.indices.end(), {centre, a, b});
    else
      m.indices.insert(m.indices.end(), {centre, b, a});
  }
}

void add_lamps(MeshData& m, const CarDesign& d, const Lamps& lamps, bool front) {
  if (lamps.x == 0) {
    add_decal(m, d, 0, lamps.y, lamps.half_width, lamps.half_height, front, 0.01f, {1, 1, 1, 1});
    return;
  }
  for (float side : {-1.0f, 1.0f})
    add_decal(m, d, side * lamps.x, lamps.y, lamps.half_width, lamps.half_height, front, 0.01f, {1, 1, 1, 1});
}

void add_mirrors_and_wing(MeshData& m, const CarDesign& d) {
  const Color paint{1, 1, 1, 1};
  const Station at_mirror = section_at(d, d.mirror_z);
  const float x = half_width_at(d, at_mirror, d.belt + 0.05f);
  for (float side : {-1.0f, 1.0f})
    add_box(m, to_car(Vec3(side * (x + 0.05f), d.belt + 0.06f, d.mirror_z)), Vec3(0.07f, 0.04f, 0.05f),
            engine::Quat(1, 0, 0, 0), paint);
  const Wing& w = d.wing;
  if (w.chord <= 0) return;
  const engine::Quat pitch = glm::angleAxis(glm::radians(w.pitch), Vec3(1, 0, 0));
  add_box(m, to_car(Vec3(0, w.height, w.z)), Vec3(w.half_span, 0.022f, w.chord / 2), pitch, paint);
  const Station deck = section_at(d, w.z);
  for (float side : {-1.0f, 1.0f}) {
    // A wing clear of the deck stands on two posts, with end plates; a lip sits on it.
    const float sx = side * w.half_span * 0.6f;
    const float yc = (deck.bottom + deck.top) / 2, h = (deck.top - deck.bottom) / 2;
    const float q = std::min(std::fabs(sx) / deck.half_width, 1.0f);
    const float top = yc + h * std::pow(std::max(1 - std::pow(q, deck.roundness), 0.0f), 1 / deck.roundness);
    const float from = top - 0.06f, to = w.height;
    if (to - from < 0.12f) continue;
    add_box(m, to_car(Vec3(sx, (from + to) / 2, w.z)), Vec3(0.02f, (to - from) / 2, 0.06f),
            engine::Quat(1, 0, 0, 0), paint);
    add_box(m, to_car(Vec3(side * w.half_span, w.height - 0.02f, w.z)),
            Vec3(0.012f, 0.07f, w.chord / 2 + 0.02f), engine::Quat(1, 0, 0, 0), paint);
  }
}

// The angle on the right half of a section's upper side (0 to a quarter turn) where `measure`
// of its point reaches `goal`: y rises and x falls along it.
template <class Measure>
float angle_where(const CarDesign& d, const Ring& r, Measure measure, float goal) {
  float lo = 0, hi = kPi / 2;
  const bool rising = measure(ring_point(d, r, hi)) > measure(ring_point(d, r, lo));
  for (int k = 0; k < 24; ++k) {
    const float mid = (lo + hi) / 2;
    ((measure(ring_point(d, r, mid)) < goal) == rising ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// A pane of glass over the shell: a strip from z_from to z_to, each section from angle
// `from(ring)` to `to(ring)`, lifted `lift` off the true surface (a coarse shell's flat faces
// stand out further from it between their corners).
template <class From, class To>
void add_pane(MeshData& m, const CarDesign& d, float z_from, float z_to, int along, int across, float lift,
              From from, To to) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const float e = 0.01f;
  for (int k = 0; k <= along; ++k) {
    const float z = z_to + (z_from - z_to) * static_cast<float>(k) / static_cast<float>(along);
    const Ring r = ring_at(d, z), ahead = ring_at(d, z + e);
    const float a0 = from(r), a1 = std::max(to(r), a0);
    for (int j = 0; j <= across; ++j) {
      const float a = a0 + (a1 - a0) * static_cast<float>(j) / static_cast<float>(across);
      const Vec3 p = ring_point(d, r, a);
      const Vec3 n = glm::normalize(glm::cross(ring_point(d, r, a + e) - p, ring_point(d, ahead, a) - p));
      add_vertex(m, to_car(p + n * lift), n, {1, 1, 1, 1});
    }
  }
  // Rows run from the front back, angles round the section: wound like the shell.
  const auto row = static_cast<std::uint32_t>(across + 1);
  for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(along); ++k)
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(across); ++j) {
      const std::uint32_t a = base + k * row + j, b = a + 1, c = base + (k + 1) * row + j, f = c + 1;
      m.indices.insert(m.indices.end(), {a, f, b, a, c, f});
    }
}

// The glass: the windscreen and the rear window across the top between the pillars, the side
// windows from the window line up to the roof's edge.
void add_glass(MeshData& m, const CarDesign& d, LoftDetail detail) {
  // Panes per metre along the car, and across a windscreen and a side window. A coarser pane
  // stands further off the shell, or its flat faces would dip under the shell's corners.
  struct Panes {
    float per_metre;
    int screen, side;
    float lift;
  };
  const Panes panes = detail == LoftDetail::near  ? Panes{8, 10, 5, 0.012f}
                      : detail == LoftDetail::mid ? Panes{5, 6, 3, 0.02f}
                                                  : Panes{2, 3, 1, 0.05f};
  const float margin = 0.04f, pillar = 0.08f, lift = panes.lift;
  auto belt = [&](const Ring& r) {
    return angle_where(
        d, r, [](Vec3 p) { return p.y; }, d.belt + margin);
  };
  auto roof_edge = [&](const Ring& r) {
    return std::max(angle_where(
                        d, r, [](Vec3 p) { return p.y; }, r.s.top - pillar),
                    belt(r));
  };
  for (const GlassZone& zone : d.glass) {
    const int along = std::max(2, static_cast<int>((zone.z_to - zone.z_from) * panes.per_metre));
    if (zone.screen) {
      // Between the pillars: inside the roof's edge and above the window line.
      auto edge = [&](const Ring& r) {
        const float inner = angle_where(
            d, r, [](Vec3 p) { return -p.x; }, -(r.s.half_width * d.tumblehome - 0.16f));
        return std::max(inner, belt(r));
      };
      add_pane(m, d, zone.z_from, zone.z_to, along, panes.screen, lift, edge,
               [&](const Ring& r) { return kPi - edge(r); });
    } else {
      for (int side = 0; side < 2; ++side) {
        if (side == 0)
          add_pane(m, d, zone.z_from, zone.z_to, along, panes.side, lift, belt, roof_edge);
        else
          add_pane(
              m, d, zone.z_from, zone.z_to, along, panes.side, lift,
              [&](const Ring& r) { return kPi - roof_edge(r); },
              [&](const Ring& r) { return kPi - belt(r); });
      }
    }
  }
}

void add_trim(MeshData& m, const CarDesign& d) {
  const Color grille{0.07f, 0.07f, 0.08f, 1}, plate{0.93f, 0.93f, 0.9f, 1}, metal{0.45f, 0.45f, 0.48f, 1};
  const Station nose = section_at(d, front_z(d) - 0.15f), tail = section_at(d, back_z(d) + 0.15f);
  const float grille_w = d.head.x - d.head.half_width - 0.05f;
  if (grille_w > 0.1f) add_decal(m, d, 0, d.head.y - 0.03f, grille_w, 0.065f, true, 0.008f, grille);
  add_decal(m, d, 0, nose.bottom + 0.15f, 0.25f, 0.055f, true, 0.016f, plate);
  add_decal(m, d, 0, std::min(tail.bottom + 0.3f, d.tail.y - 0.14f), 0.25f, 0.055f, false, 0.012f, plate);
  for (float side : d.twin_exhaust ? std::vector<float>{-1, 1} : std::vector<float>{1})
    add_pipe(m, Vec3(side * d.exhaust.x, d.exhaust.y - kRoadBelowOrigin, d.exhaust.z + 0.35f), d.exhaust.z,
             0.045f, metal);
}

std::shared_ptr<const MeshData> one_sided(MeshData&& m) {
  m.double_sided = false;
  return std::make_shared<const MeshData>(std::move(m));
}

}  // namespace

Station section_at(const CarDesign& d, float z) {
  const auto& s = d.stations;
  if (z >= s.front().z) return s.front();
  if (z <= s.back().z) return s.back();
  std::size_t i = 0;
  while (i + 2 < s.size() && z < s[i + 1].z) ++i;
  const Station &a = s[i], &b = s[i + 1];
  const float t = (z - a.z) / (b.z - a.z);
  Station out{z, 0, 0, 0, 0};
  for (float Station::*f : {&Station::half_width, &Station::bottom, &Station::top, &Station::roundness})
    out.*f = along(a, b, slope_at(s, i, f), slope_at(s, i + 1, f), t, a.*f, b.*f);
  return out;
}

CarMeshes loft_car(const CarDesign& d, LoftDetail detail) {
  const Loft l = loft(d, grid_of(detail));
  CarMeshes out;
  MeshData body, glass, head, tail, trim;
  add_shell(body, d, l);
  add_mirrors_and_wing(body, d);
  add_glass(glass, d, detail);
  out.body = one_sided(std::move(body));
  out.glass = one_sided(std::move(glass));
  if (detail == LoftDetail::far) return out;
  add_lamps(head, d, d.head, true);
  add_lamps(tail, d, d.tail, false);
  add_trim(trim, d);
  out.head_lights = one_sided(std::move(head));
  out.tail_lights = one_sided(std::move(tail));
  out.trim = one_sided(std::move(trim));
  return out;
}

const CarMeshes& car_meshes(int model, LoftDetail detail) {
  static std::array<std::array<CarMeshes, 3>, kDesignCount> built;
  const int m = std::clamp(model, 0, kDesignCount - 1);
  CarMeshes& slot = built[static_cast<std::size_t>(m)][static_cast<std::size_t>(detail)];
  if (!slot.body) slot = loft_car(car_design(m), detail);
  return slot;
}

}  // namespace vehicle
