/*
 * Builds scenery meshes and lines a course with them. The shape helpers append vertices, normals,
 * colours and indices to a mesh the caller owns, and most of them go through add_quad and
 * add_triangle, which settle the winding. line_streets walks both sides of the course in
 * stretches: it plans lots, drops those that don't fit and hands the rest to the caller's builder,
 * which fills the current meshes of a StretchSet. finish then turns those meshes into renderers
 * and starts the next stretch empty. One seeded generator serves planning and building, so the
 * order of draws decides the result.
 */
#include "scenes/building_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/render/atlas.h"
#include "scenes/geometry.h"
#include "scenes/kit.h"
#include "scenes/scenery.h"

namespace scenes {

namespace {

// Beyond this a stretch is drawn as its silhouettes: a window there is a pixel or two.
constexpr float kDetailDistance = 120;
// The darkened band at the foot of a wall.
constexpr float kFootBand = 2;

Vec3 point(const glm::mat4& frame, Vec3 p) {
  return Vec3(frame * glm::vec4(p, 1));
}
// The zero in w keeps the frame's translation out. The result is normalised, so callers may pass a
// normal of any length except zero. The frame is applied as it is, which keeps normals square to
// their faces for turns and even scales only.
Vec3 direction(const glm::mat4& frame, Vec3 d) {
  return glm::normalize(Vec3(frame * glm::vec4(d, 0)));
}

// A flat polygon of four corners in order round `normal`, with a colour per corner.
void add_quad(render::MeshData& m, const glm::mat4& frame, const Vec3 (&p)[4], Vec3 normal,
              const Color (&c)[4]) {
  // Every quad gets four vertices of its own, even where it meets a neighbour, so that edges stay
  // hard and each corner can have its own colour.
  const auto first = static_cast<std::uint32_t>(m.positions.size());
  const Vec3 n = direction(frame, normal);
  for (int k = 0; k < 4; ++k) {
    m.positions.push_back(point(frame, p[k]));
    m.normals.push_back(n);
    m.colors.push_back(c[k]);
  }
  // Wound so that the quad faces its normal.
  const Vec3 a = m.positions[first], b = m.positions[first + 1], d = m.positions[first + 2];
  // The test uses corners already moved by the frame, so a quad comes out facing its normal even
  // if the frame mirrors.
  const bool flip = glm::dot(glm::cross(b - a, d - a), n) < 0;
  for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(first + k);
  if (flip) {
    // The six indices just added are 0 1 2, 0 2 3 counted from `first`; swapping the last two of
    // each triangle gives 0 2 1, 0 3 2.
    const std::size_t t = m.indices.size() - 6;
    std::swap(m.indices[t + 1], m.indices[t + 2]);
    std::swap(m.indices[t + 4], m.indices[t + 5]);
  }
}

void add_quad(render::MeshData& m, const glm::mat4& frame, const Vec3 (&p)[4], Vec3 normal, Color c) {
  add_quad(m, frame, p, normal, {c, c, c, c});
}

// A triangle wound to face `out` (in the frame's axes).
void add_triangle(render::MeshData& m, const glm::mat4& frame, Vec3 a, Vec3 b, Vec3 c, Color col, Vec3 out) {
  // Unlike add_quad, this compares before the frame is applied, and the normal then follows from
  // the moved points. The frame must therefore not mirror, and the three points must not lie on
  // one line.
  if (glm::dot(glm::cross(b - a, c - a), out) < 0) std::swap(b, c);
  const auto first = static_cast<std::uint32_t>(m.positions.size());
  Vec3 pa = point(frame, a), pb = point(frame, b), pc = point(frame, c);
  const Vec3 n = glm::normalize(glm::cross(pb - pa, pc - pa));
  for (Vec3 p : {pa, pb, pc}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(col);
  }
  for (std::uint32_t k : {0u, 1u, 2u}) m.indices.push_back(first + k);
}

}  // namespace

void add_block(render::MeshData& m, const glm::mat4& frame, Vec3 lo, Vec3 hi, Color c, float foot) {
  const float x0 = lo.x, x1 = hi.x, y0 = lo.y, y1 = hi.y, z0 = lo.z, z1 = hi.z;
  add_quad(m, frame, {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}, {0, 1, 0}, c);
  // The underside takes the foot's shade, so it matches the bottom edge of the darkened sides.
  add_quad(m, frame, {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}}, {0, -1, 0}, shade(c, foot));
  // The four sides, each in one or two bands.
  const float band = foot < 1 ? std::min(kFootBand, (y1 - y0) * 0.5f) : 0;
  const Color dark = shade(c, foot);
  struct Side {
    Vec3 a, b, n;  // the bottom edge from a to b, seen from n
  } sides[] = {{{x0, 0, z0}, {x1, 0, z0}, {0, 0, -1}},
               {{x1, 0, z0}, {x1, 0, z1}, {1, 0, 0}},
               {{x1, 0, z1}, {x0, 0, z1}, {0, 0, 1}},
               {{x0, 0, z1}, {x0, 0, z0}, {-1, 0, 0}}};
  for (const Side& s : sides) {
    auto at = [&](Vec3 p, float y) { return Vec3(p.x, y, p.z); };
    // The lower quad blends from dark at the ground to the full colour at the top of the band,
    // where the plain upper quad takes over without a visible step. A block 10 m high gets a band
    // of 2 m, one 3 m high a band of 1.5 m.
    if (band > 0) {
      add_quad(m, frame, {at(s.a, y0), at(s.b, y0), at(s.b, y0 + band), at(s.a, y0 + band)}, s.n,
               {dark, dark, c, c});
      add_quad(m, frame, {at(s.a, y0 + band), at(s.b, y0 + band), at(s.b, y1), at(s.a, y1)}, s.n, c);
    } else {
      add_quad(m, frame, {at(s.a, y0), at(s.b, y0), at(s.b, y1), at(s.a, y1)}, s.n, c);
    }
  }
}

void add_gable(render::MeshData& m, const glm::mat4& frame, Vec3 lo, Vec3 hi, Color c) {
  const float zm = (lo.z + hi.z) * 0.5f, rise = hi.y - lo.y, half = (hi.z - lo.z) * 0.5f;
  const Vec3 a0{lo.x, lo.y, lo.z}, a1{hi.x, lo.y, lo.z}, b0{lo.x, lo.y, hi.z}, b1{hi.x, lo.y, hi.z};
  const Vec3 r0{lo.x, hi.y, zm}, r1{hi.x, hi.y, zm};
  // The normal is the slope turned a quarter: with a rise of 3 and a half width of 4 the roof
  // climbs along (0, 3, 4), and (0, 4, -3) is square to it.
  add_quad(m, frame, {a0, a1, r1, r0}, {0, half, -rise}, c);
  add_quad(m, frame, {b1, b0, r0, r1}, {0, half, rise}, c);
  add_quad(m, frame, {a0, b0, b1, a1}, {0, -1, 0}, c);
  add_triangle(m, frame, a0, r0, b0, c, {-1, 0, 0});
  add_triangle(m, frame, a1, b1, r1, c, {1, 0, 0});
}

void add_pyramid(render::MeshData& m, const glm::mat4& frame, Vec3 lo, Vec3 hi, Color c) {
  const Vec3 tip{(lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f};
  const Vec3 a{lo.x, lo.y, lo.z}, b{hi.x, lo.y, lo.z}, d{hi.x, lo.y, hi.z}, e{lo.x, lo.y, hi.z};
  const Vec3 middle{tip.x, lo.y, tip.z};
  // The way from the middle of the base to the middle of each edge is enough to tell outside from
  // inside; add_triangle works out the true sloping normal itself.
  for (auto [p, q] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, e}, std::pair{e, a}})
    add_triangle(m, frame, p, q, tip, c, (p + q) * 0.5f - middle);
  add_quad(m, frame, {a, b, d, e}, {0, -1, 0}, c);
}

void add_post(render::MeshData& m, const glm::mat4& frame, float r0, float r1, float height, int sides,
              Color c) {
  sides = std::max(sides, 3);
  // `r` is the distance from the axis to a corner, so r0 and r1 act as radii.
  auto ring = [&](int k, float r, float y) {
    const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
    return Vec3(std::cos(a) * r, y, std::sin(a) * r);
  };
  // Tilts the side normals up as the post narrows: from 2 to 1 over a height of 4 gives 0.25 up
  // for each 1 outwards. The lower limit on the height avoids a division by zero.
  const float slope = (r0 - r1) / std::max(height, 1e-3f);
  for (int k = 0; k < sides; ++k) {
    const float mid = 6.2831853f * (static_cast<float>(k) + 0.5f) / static_cast<float>(sides);
    const Vec3 n{std::cos(mid), slope, std::sin(mid)};
    // Each step adds one side facet and one wedge each of the top and bottom caps, so the post is
    // closed once k has gone round.
    add_quad(m, frame, {ring(k, r0, 0), ring(k, r1, height), ring(k + 1, r1, height), ring(k + 1, r0, 0)}, n,
             c);
    add_triangle(m, frame, Vec3(0, height, 0), ring(k + 1, r1, height), ring(k, r1, height), c, {0, 1, 0});
    add_triangle(m, frame, Vec3(0, 0, 0), ring(k, r0, 0), ring(k + 1, r0, 0), c, {0, -1, 0});
  }
}

void add_beam(render::MeshData& m, const glm::mat4& frame, Vec3 a, Vec3 b, float w, float h, Color c) {
  const float length = glm::distance(a, b);
  // Ends that nearly coincide give no direction to build on, so nothing is added. Written as a
  // negation, the test also turns away a length that is not a number.
  if (!(length > 1e-4f)) return;
  const Vec3 y = (b - a) / length;
  // A beam close to vertical would be almost parallel to the up axis and the cross product would
  // shrink to nothing, so it is measured against x instead. For a beam along x this puts `w` level
  // and `h` upright.
  const Vec3 ref = std::abs(y.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  // Taking z as cross(x, y) keeps the beam's frame from mirroring, which add_block's callers rely
  // on for an unmirrored result.
  const Vec3 x = glm::normalize(glm::cross(y, ref)), z = glm::cross(x, y);
  glm::mat4 beam(1);
  beam[0] = glm::vec4(x, 0);
  beam[1] = glm::vec4(y, 0);
  beam[2] = glm::vec4(z, 0);
  beam[3] = glm::vec4(a, 1);
  add_block(m, frame * beam, Vec3(-w * 0.5f, 0, -h * 0.5f), Vec3(w * 0.5f, length, h * 0.5f), c);
}

void add_unit(render::MeshData& into, render::Shape shape, render::Detail detail, const glm::mat4& model,
              Color c) {
  const render::MeshData& unit = render::primitive(shape, detail);
  // The inverse transpose keeps normals square to the surface under uneven scales, such as a
  // sphere flattened into a disc. It needs a model whose scale is not zero on any axis.
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
  const auto first = static_cast<std::uint32_t>(into.positions.size());
  for (std::size_t k = 0; k < unit.positions.size(); ++k) {
    into.positions.push_back(Vec3(model * glm::vec4(unit.positions[k], 1)));
    into.normals.push_back(glm::normalize(normals * unit.normals[k]));
    into.colors.push_back(c);
  }
  // A mirroring scale turns the unit shape's triangles inside out; wound back, they face out.
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  for (std::size_t t = 0; t + 2 < unit.indices.size(); t += 3) {
    into.indices.push_back(first + unit.indices[t]);
    into.indices.push_back(first + unit.indices[t + (mirrored ? 2 : 1)]);
    into.indices.push_back(first + unit.indices[t + (mirrored ? 1 : 2)]);
  }
}

void add_face(render::MeshData& m, const glm::mat4& frame, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 out,
              Color col) {
  add_quad(m, frame, {a, b, c, d}, out, col);
}

void add_pane(render::MeshData& m, const glm::mat4& frame, Vec3 corner, Vec3 u, Vec3 v, Color c) {
  // Corners run round the edge in the order that faces cross(u, v), so swapping `u` and `v` turns
  // the pane to face the other way. The two must not be parallel.
  add_quad(m, frame, {corner, corner + u, corner + u + v, corner + v}, glm::cross(u, v), c);
}

void tile_rest(render::MeshData& m, std::uint8_t wall, std::uint8_t flat) {
  // Starting at the number of tiles already given leaves earlier pieces alone. The limit of 0.7
  // falls near 45 degrees: a roof with rise 3 over half width 4 has a normal y of 0.8 and counts
  // as flat, while rise 4 over 3 gives 0.6 and counts as wall. Undersides count as flat too.
  for (std::size_t k = m.tiles.size(); k < m.positions.size(); ++k)
    m.tiles.push_back(std::abs(m.normals[k].y) > 0.7f ? flat : wall);
}

Color on_tile(Color c) {
  return tint_for_tile(c);
}

bool backs_onto(const glm::mat4& lot, float z, float way) {
  // Multiplying by `way` turns both tests round for south. With z = 100 and way -1, a lot at z =
  // 80 passes the first as -80 > -100. The second wants the lot's depth to point that way within
  // about 53 degrees.
  return way * lot[3].z > way * z && way * lot[2].z > 0.6f;
}

glm::mat4 lot_frame(Vec3 at, Vec3 away) {
  // Height is dropped from `away` so that lots stand upright beside a sloping road; `away` must
  // have some level part left to normalise.
  const Vec3 z = glm::normalize(Vec3(away.x, 0, away.z)), y(0, 1, 0);
  const Vec3 x = glm::cross(y, z);
  glm::mat4 f(1);
  f[0] = glm::vec4(x, 0);
  f[1] = glm::vec4(y, 0);
  f[2] = glm::vec4(z, 0);
  f[3] = glm::vec4(at, 1);
  return f;
}

glm::mat4 on_bays(const glm::mat4& frame, float x) {
  const Vec3 corner(frame * glm::vec4(x, 0, 0, 1)), along(frame[0]);
  // The atlas counts a wall's metres along it from the world's origin.
  const float off = std::fmod(corner.x * along.x + corner.z * along.z, 3.0f);
  return glm::translate(frame, Vec3(-off, 0, 0));
}

glm::mat4 moved(const glm::mat4& frame, Vec3 at, float degrees) {
  // The move comes first and the turn second, so the piece turns about its new origin and does not
  // swing round the old one.
  return glm::rotate(glm::translate(frame, at), glm::radians(degrees), Vec3(0, 1, 0));
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

float uniform(std::mt19937& rng, float lo, float hi) {
  // Our own mapping from the generator's words, so that a seed gives the same city everywhere.
  return lo + (hi - lo) * static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

Color pick_between(std::mt19937& rng, Color a, Color b) {
  // A single draw sets all channels, so the result lies on the straight blend between the two
  // colours.
  return mix(a, b, uniform(rng));
}

StretchSet::StretchSet(engine::World& w, engine::SceneObject& parent, std::string name, bool shadows)
    : w_(w), root_(object(w, name, &parent)), name_(std::move(name)), shadows_(shadows) {}

void StretchSet::finish() {
  // The set's meshes are emptied before anything else, so the next stretch starts clean even when
  // this one returns early. A stretch holding only far silhouettes is dropped as well and uses up
  // no number.
  StretchMeshes done = std::move(meshes_);
  meshes_ = {};
  if (done.near.indices.empty() && done.glow.indices.empty()) return;
  const std::string name = name_ + " " + std::to_string(++count_);
  auto renderer = [&](const std::string& n, render::MeshData&& mesh) -> render::MeshRenderer& {
    auto& r = object(w_, n, &root_).add_component<render::MeshRenderer>();
    r.shape = render::Shape::mesh;
    r.color = {1, 1, 1, 1};
    mesh.double_sided = false;
    // Whatever a builder left untiled in a tiled mesh wears plain concrete, not the first tile.
    if (!mesh.tiles.empty()) tile_rest(mesh, render::atlas_tile("concrete"), render::atlas_tile("concrete"));
    r.mesh = share(std::move(mesh));
    r.layer = kSceneryLayer;
    r.castShadows = shadows_;
    return r;
  };
  if (!done.near.indices.empty()) {
    // Both renderers share one distance, so the silhouettes take over where the detail ends. A
    // stretch without silhouettes gets no distance limit here.
    if (!done.far.indices.empty()) {
      renderer(name, std::move(done.near)).maxDistance = kDetailDistance;
      renderer(name + " Far", std::move(done.far)).minDistance = kDetailDistance;
    } else {
      renderer(name, std::move(done.near));
    }
  }
  if (!done.glow.indices.empty()) {
    auto& glow = renderer(name + " Lights", std::move(done.glow));
    glow.unlit = true;
    glow.castShadows = false;
  }
}

namespace {

// Whether the footprint in `frame` keeps `clearance` metres from every sample of the line.
bool clear_of(const std::vector<Frame>& line, const glm::mat4& frame, const Lot& lot, float clearance) {
  const float h = lot.width * 0.5f;
  const Vec3 corners[] = {
      {-h, 0, 0}, {h, 0, 0}, {-h, 0, lot.depth}, {h, 0, lot.depth}, {0, 0, lot.depth * 0.5f}};
  // Distances are compared squared and on the ground plane only, so a road passing above or below
  // still counts as too near.
  const float limit = clearance * clearance;
  for (const Vec3& c : corners) {
    const Vec3 p = point(frame, c);
    for (const Frame& f : line) {
      const Vec3 d = p - f.point;
      if (d.x * d.x + d.z * d.z < limit) return false;
    }
  }
  return true;
}

}  // namespace

void line_streets(engine::World& w, engine::SceneObject& parent, std::string name,
                  const std::vector<Frame>& line, float clearance, unsigned seed, bool shadows,
                  const PlanLot& plan, const BuildLot& build, const std::vector<Clearing>& clearings) {
  if (line.size() < 3) return;
  StretchSet set(w, parent, std::move(name), shadows);
  const CourseArc arc(line);
  std::mt19937 rng(seed);
  // Each side starts at its own random offset, so the lots do not face each other in matching
  // pairs.
  float cursor[2] = {uniform(rng, 0, 6), uniform(rng, 0, 6)};
  // Holds a lot that was planned but did not fit in the current stretch, so it opens the next one
  // instead of being drawn again from the generator.
  std::optional<Lot> next[2];
  for (float end = kDetailDistance;; end += kDetailDistance) {
    const bool last = end >= arc.length();
    const float stop = last ? arc.length() : end;
    for (int side = 0; side < 2; ++side) {
      while (true) {
        if (!next[side]) next[side] = plan(rng);
        const Lot lot = *next[side];
        // The middle decides the stretch. With the cursor at 112, a lot 20 m wide has its middle
        // at 122 and waits for the second stretch, while one 10 m wide has it at 117 and goes into
        // the first, overhanging its end.
        const float middle = cursor[side] + lot.width * 0.5f;
        if (middle >= stop) break;
        next[side].reset();
        // The cursor moves on before the lot is tested, so a rejected lot leaves a gap of its own
        // width. Only this step advances the side, so `plan` must return widths above zero or the
        // loop does not end.
        cursor[side] += lot.width;
        if (!lot.built) continue;
        const Frame& f = arc.at(middle);
        const Vec3 away = f.side * (side == 0 ? -1.0f : 1.0f);
        const glm::mat4 frame = lot_frame(f.point + away * (clearance + lot.setback), away);
        // Half a metre short of the clearance: neighbours on a bend may touch.
        if (!clear_of(line, frame, lot, clearance + lot.setback - 0.5f)) continue;
        const Vec3 middle_of_lot(frame * glm::vec4(0, 0, lot.depth * 0.5f, 1));
        // The lot is treated as a circle round its middle, with half the longer side as radius: 10
        // m for a lot of 20 by 12.
        if (in_clearing(clearings, middle_of_lot, std::max(lot.width, lot.depth) * 0.5f)) continue;
        build(lot, frame, set.current(), rng);
      }
    }
    set.finish();
    if (last) break;
  }
}

render::MeshRenderer& place_mesh(engine::World& w, engine::SceneObject& parent, std::string name,
                                 render::MeshData m, bool unlit, bool shadows) {
  auto& r = object(w, std::move(name), &parent).add_component<render::MeshRenderer>();
  r.shape = render::Shape::mesh;
  r.color = {1, 1, 1, 1};
  m.double_sided = false;
  // Tiles are not filled in here as StretchSet::finish does, so a tiled mesh must arrive with a
  // tile on every vertex.
  r.mesh = share(std::move(m));
  r.layer = kSceneryLayer;
  r.unlit = unlit;
  r.castShadows = shadows && !unlit;
  return r;
}

void place_river(engine::World& w, engine::SceneObject& scenery, const River& r) {
  auto& river = object(w, "River", &scenery, Vec3(0, 0.04f, r.z));
  river.set_local_scale(Vec3(1400, 0.08f, r.width));
  auto& water = river.add_component<render::MeshRenderer>();
  water.color = r.water;
  water.metallic = r.shine;
  water.castShadows = false;
  render::MeshData banks;
  const float half = r.bank_width / 2;
  // Each bank is centred on an edge of the water: with z = 100, a width of 40 and banks 3 m
  // across, the first spans 78.5 to 81.5. They hang under the scenery and not under the river
  // object, whose scale would stretch them.
  for (float edge : {r.z - r.width / 2, r.z + r.width / 2})
    add_block(banks, glm::mat4(1), {-700, 0, edge - half}, {700, r.bank_height, edge + half}, r.bank);
  place_mesh(w, scenery, r.banks_name, std::move(banks), false, false);
}

std::uint64_t mesh_hash(const render::MeshData& m) {
  std::uint64_t h = 1469598103934665603ull;
  auto eat = [&h](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < bytes; ++k) h = (h ^ p[k]) * 1099511628211ull;
  };
  // Raw bytes are hashed in order, so the smallest change in a float or in the order of vertices
  // alters the result. Normals and tiles are left out: meshes that differ only in those get the
  // same value.
  eat(m.positions.data(), m.positions.size() * sizeof(Vec3));
  eat(m.colors.data(), m.colors.size() * sizeof(Color));
  eat(m.indices.data(), m.indices.size() * sizeof(std::uint32_t));
  return h;
}

}  // namespace scenes
