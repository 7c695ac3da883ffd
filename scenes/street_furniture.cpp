#include "scenes/street_furniture.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/render/atlas.h"
#include "platform/render/mesh.h"
#include "scenes/course_bends.h"
#include "scenes/race_layout.h"
#include "scenes/scenery.h"
#include "scenes/solids.h"

namespace scenes {

using engine::Color;

namespace {

constexpr float kLampSpacing = 48;  // metres along the course, sides taking turns
constexpr float kLampHeight = 8;
constexpr float kLampSetback = 1.2f;  // beyond the barrier's foot
constexpr float kTyreRadius = 0.34f;
constexpr float kTyreStack = 1.0f;  // two tyres up, face on
constexpr float kGantryAhead = 18;  // metres past the grid's front row
constexpr float kStandLength = 36;
// The stand fits between the barriers and the lots the city builds on, 16 m out.
constexpr int kStandTiers = 4;
constexpr float kTierDepth = 0.75f, kTierRise = 0.6f;
constexpr float kStandFront = 1.7f;     // beyond the walls' line
constexpr float kPaintHeight = 0.035f;  // over the road, under the arrows and the start line

// Uniform in [0, 1) from the generator's own output, the same with every standard library.
float uniform(std::mt19937& rng) {
  return static_cast<float>(rng() >> 8) / 16777216.0f;
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A frame standing beside the road: x towards the road, y up, z along it.
glm::mat4 roadside(const Frame& f, float side, float offset) {
  const Vec3 x = -f.side * side, y(0, 1, 0), z = glm::cross(x, y);
  glm::mat4 m(1);
  m[0] = glm::vec4(x, 0);
  m[1] = glm::vec4(y, 0);
  m[2] = glm::vec4(z, 0);
  m[3] = glm::vec4(f.point + f.side * (side * offset), 1);
  return m;
}

glm::mat4 box_at(const glm::mat4& base, Vec3 centre, Vec3 size) {
  return base * glm::translate(glm::mat4(1), centre) * glm::scale(glm::mat4(1), size);
}

// How near `at` comes to the road's centre line, on the ground.
float course_distance(const std::vector<Frame>& line, Vec3 at) {
  float best = 1e30f;
  const Vec3 p(at.x, 0, at.z);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Vec3 a(line[i].point.x, 0, line[i].point.z);
    const Vec3 b(line[(i + 1) % line.size()].point.x, 0, line[(i + 1) % line.size()].point.z);
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::distance(p, a + ab * t));
  }
  return best;
}

Vec3 apply(const glm::mat4& m, Vec3 p) {
  return Vec3(m * glm::vec4(p, 1));
}

class Furnisher {
 public:
  Furnisher(PropStretches& props, const std::vector<Frame>& line, Look look, unsigned seed)
      : props_(props), line_(line), arc_(line), look_(look), pal_(palette(look)), rng_(seed) {}

  void barriers();
  void markings();
  void lamps(CourseFurniture& out);
  void tyre_walls(std::size_t grid, CourseFurniture& out);
  void gantry(std::size_t grid, CourseFurniture& out);
  void finish(CourseFurniture& out);
  render::MeshData& lights() { return lights_; }

 private:
  bool clear(Vec3 at, float from_road, const std::vector<Clearing>& clearings = {}) const {
    return course_distance(line_, at) >= from_road && !in_clearing(clearings, at, 0);
  }
  void box(std::size_t sample, const glm::mat4& base, Vec3 centre, Vec3 size, Color c) {
    props_.add_shape(sample, render::Shape::box, box_at(base, centre, size), c);
  }
  void crowd(std::size_t sample, const glm::mat4& base, float length);
  void boards(float side, float from, float to, CourseFurniture& out);

  PropStretches& props_;
  const std::vector<Frame>& line_;
  CourseArc arc_;
  Look look_;
  const Palette& pal_;
  std::mt19937 rng_;
  render::MeshData lights_;
};

// Concrete blocks along both edges, their inner face where the walls' colliders stand, in one
// closed length per stretch of props; far off, a coarser length.
void Furnisher::barriers() {
  const std::size_t n = line_.size();
  if (n < 2) return;
  // Concrete from the atlas, its 2 m sections' joints showing, tinted towards the look's walls.
  const Color block = tint_for_tile(mix(pal_.wall, {0.8f, 0.8f, 0.78f, 1}, 0.75f));
  const std::vector<Color> blocks = {block, mix(block, {1.1f, 1.1f, 1.1f, 1}, 0.15f)};
  const std::uint8_t concrete = render::atlas_tile("concrete");
  // (outward, up) from the wall's line: an upright face, a sloped shoulder, a flat top.
  const std::vector<Vec2> section = {{0, 0}, {0.62f, 0}, {0.62f, 0.5f}, {0.42f, 1.2f}, {0, 1.2f}};
  std::size_t from = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const bool last = i == n;
    if (!last && static_cast<int>(arc_.metres_at(i) / kPropStretch) ==
                     static_cast<int>(arc_.metres_at(from) / kPropStretch))
      continue;
    for (float side : {-1.0f, 1.0f}) {
      render::MeshData near = sweep(line_, from, i, 1, side * kWallOffset, section, blocks);
      const render::MeshData far = sweep(line_, from, i, 3, side * kWallOffset, section, {block});
      near.tiles.assign(near.positions.size(), concrete);
      props_.add_mesh(from, near, glm::mat4(1), &far);
    }
    from = i;
  }
}

// White paint: a line along each edge inside the kerbs, and dashes down the middle.
void Furnisher::markings() {
  const std::size_t n = line_.size();
  const Color paint{0.92f, 0.92f, 0.88f, 1};
  const Vec3 up(0, kPaintHeight, 0);
  render::MeshData edges;
  for (std::size_t i = 0; i < n; ++i) {
    const Frame& a = line_[i];
    const Frame& b = line_[(i + 1) % n];
    render::MeshData paint_here;
    for (float side : {-1.0f, 1.0f}) {
      const float in = side * (kRoadWidth / 2 - 0.5f), out = side * (kRoadWidth / 2 - 0.28f);
      add_face(paint_here,
               {a.point + a.side * in + up, a.point + a.side * out + up, b.point + b.side * out + up,
                b.point + b.side * in + up},
               Vec3(0, 1, 0), paint);
    }
    // A dash on every third segment, none across the lap line.
    if (i % 3 == 1)
      add_face(paint_here,
               {a.point - a.side * 0.12f + up, a.point + a.side * 0.12f + up, b.point + b.side * 0.12f + up,
                b.point - b.side * 0.12f + up},
               Vec3(0, 1, 0), paint);
    props_.add_mesh(i, paint_here, glm::mat4(1));
  }
}

// Lamps on tall poles behind the barriers, their arms reaching out over the road.
void Furnisher::lamps(CourseFurniture& out) {
  const bool iron = look_ == Look::london;
  const Color pole = iron ? Color{0.07f, 0.08f, 0.09f, 1} : Color{0.56f, 0.58f, 0.6f, 1};
  const Color glow = look_ == Look::shanghai ? Color{0.85f, 0.95f, 1, 1} : Color{1, 0.9f, 0.68f, 1};
  const float setback = kWallOffset + kLampSetback;
  int k = 0;
  for (float m = kLampSpacing * 0.5f; m < arc_.length() - kLampSpacing * 0.25f; m += kLampSpacing, ++k) {
    const std::size_t i = arc_.index_at(m);
    const float side = k % 2 == 0 ? 1.0f : -1.0f;
    const glm::mat4 base = roadside(line_[i], side, setback);
    // Clear of every other stretch of road (the arm over this one) and of the grandstand.
    if (!clear(apply(base, Vec3(0)), setback - 0.3f, out.clearings)) continue;
    box(i, base, {0, 0.35f, 0}, {0.45f, 0.7f, 0.45f}, pole);
    box(i, base, {0, kLampHeight / 2, 0}, {0.2f, kLampHeight, 0.2f}, pole);
    box(i, base, {1.3f, kLampHeight - 0.15f, 0}, {2.6f, 0.12f, 0.12f}, pole);
    box(i, base, {2.6f, kLampHeight - 0.2f, 0}, {0.95f, 0.18f, 0.42f}, pole);
    const float y = kLampHeight - 0.3f;
    add_face(lights_,
             {apply(base, {2.2f, y, -0.17f}), apply(base, {3.0f, y, -0.17f}), apply(base, {3.0f, y, 0.17f}),
              apply(base, {2.2f, y, 0.17f})},
             Vec3(0, -1, 0), glow);
    ++out.lamps;
  }
}

// A wall of tyre stacks against the barrier on the outside of each marked bend, from a sample
// before it to two past its end: one closed length in the atlas's tyres, its top dark rubber.
void Furnisher::tyre_walls(std::size_t grid, CourseFurniture& out) {
  const std::size_t n = line_.size();
  const std::uint8_t tyres = render::atlas_tile("tyres");
  const float depth = kTyreRadius * 2;
  // (outward, up) from the wall's face, towards the road: upright front, rounded shoulder.
  const std::vector<Vec2> section = {
      {0, 0}, {depth - 0.01f, 0}, {depth - 0.01f, kTyreStack}, {0.1f, kTyreStack}, {0, kTyreStack - 0.1f}};
  for (std::size_t bend : marked_bends(line_, grid)) {
    const float side = outside_of_bend(line_, bend, kBendAhead);
    const std::size_t first = bend + n - 1, last = bend + n + kBendAhead + 2;
    // Clear of any other stretch of road it would stand on.
    bool room = true;
    for (std::size_t i = first; i <= last && room; ++i) {
      const Frame& f = line_[i % n];
      room = clear(f.point + f.side * (side * (kWallOffset - depth)), kWallOffset - depth - 0.5f);
    }
    if (!room) continue;
    // Swept from the barrier's face inwards: negative offsets run the section towards the road.
    // The painted rims take turns in the look's kerb colours, a length of each every 4 m.
    render::MeshData wall =
        sweep(line_, first, last, 1, side * (kWallOffset - depth), section, {pal_.kerb_a, {1, 1, 1, 1}});
    for (std::size_t v = 0; v < wall.positions.size(); ++v)
      if (wall.normals[v].y > 0.5f) wall.colors[v] = {0.1f, 0.1f, 0.11f, 1};
    wall.tiles.assign(wall.positions.size(), tyres);
    props_.add_mesh(first % n, wall, glm::mat4(1));
    out.tyre_walls.push_back(bend);
    out.tyres += static_cast<int>(static_cast<float>(last - first) * 4 / (2 * kTyreRadius));
  }
}

// A gantry over the road just ahead of the grid, where the front row sees it: two pillars
// beyond the barriers, a chequered beam and the start lights facing the grid, green for go.
void Furnisher::gantry(std::size_t grid, CourseFurniture& out) {
  const float half = kWallOffset + 1.4f;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::size_t g =
        arc_.index_at(arc_.metres_at(grid) + kGantryAhead + 8.0f * static_cast<float>(attempt));
    const Frame& f = line_[g];
    // x across the road to the right, y up, z along it.
    glm::mat4 base(1);
    base[0] = glm::vec4(f.side, 0);
    base[1] = glm::vec4(0, 1, 0, 0);
    base[2] = glm::vec4(f.along, 0);
    base[3] = glm::vec4(f.point, 1);
    if (!clear(apply(base, {half, 0, 0}), half - 0.5f) || !clear(apply(base, {-half, 0, 0}), half - 0.5f))
      continue;
    const Color steel{0.82f, 0.83f, 0.85f, 1}, dark{0.1f, 0.1f, 0.11f, 1};
    for (float s : {-1.0f, 1.0f}) {
      box(g, base, {s * half, 3.9f, 0}, {0.8f, 7.8f, 0.8f}, steel);
      box(g, base, {s * half, 0.25f, 0}, {1.3f, 0.5f, 1.3f}, dark);
    }
    box(g, base, {0, 7.3f, 0}, {2 * half + 0.8f, 1.2f, 0.9f}, steel);
    // A band of checks on both faces of the beam.
    const int checks = 16;
    const float w = 2 * half / static_cast<float>(checks);
    for (int c = 0; c < checks; ++c)
      for (int row = 0; row < 2; ++row) {
        const bool black = (c + row) % 2 == 0;
        box(g, base, {-half + w * (static_cast<float>(c) + 0.5f), 7.05f + 0.5f * static_cast<float>(row), 0},
            {w, 0.5f, 0.96f}, black ? dark : Color{0.96f, 0.96f, 0.96f, 1});
      }
    // The light board under the beam, and its lamps on the side the grid sees.
    box(g, base, {0, 6.05f, -0.05f}, {6.2f, 1.3f, 0.5f}, dark);
    const float face = -0.31f;
    for (int col = 0; col < 5; ++col)
      for (int row = 0; row < 2; ++row) {
        const float x = -2.4f + 1.2f * static_cast<float>(col), y = 5.75f + 0.6f * static_cast<float>(row);
        // The top row red and dark, the lower one lit green: the race is under way.
        const Color c = row == 1 ? Color{0.35f, 0.03f, 0.03f, 1} : Color{0.25f, 1, 0.35f, 1};
        add_face(lights_,
                 {apply(base, {x - 0.25f, y - 0.22f, face}), apply(base, {x + 0.25f, y - 0.22f, face}),
                  apply(base, {x + 0.25f, y + 0.22f, face}), apply(base, {x - 0.25f, y + 0.22f, face})},
                 -f.along, c);
      }
    out.gantry = g;
    out.gantry_placed = true;
    return;
  }
}

// Spectators on a stand's tiers: a body and a head each, facing the road.
void Furnisher::crowd(std::size_t sample, const glm::mat4& base, float length) {
  static const Color shirts[] = {{0.85f, 0.15f, 0.12f, 1}, {0.15f, 0.35f, 0.8f, 1},  {0.95f, 0.8f, 0.15f, 1},
                                 {0.95f, 0.95f, 0.95f, 1}, {0.12f, 0.55f, 0.25f, 1}, {0.1f, 0.1f, 0.12f, 1},
                                 {0.9f, 0.45f, 0.1f, 1},   {0.55f, 0.2f, 0.6f, 1}};
  static const Color skins[] = {{0.93f, 0.76f, 0.62f, 1}, {0.76f, 0.55f, 0.4f, 1}, {0.45f, 0.3f, 0.2f, 1}};
  render::MeshData people;
  const Vec3 toward_road = Vec3(base * glm::vec4(-1, 0, 0, 0));
  for (int tier = 0; tier < kStandTiers; ++tier) {
    const float x = kWallOffset + kStandFront + kTierDepth * (static_cast<float>(tier) + 0.55f);
    const float y = 0.8f + kTierRise * static_cast<float>(tier);
    for (float z = -length / 2 + 0.4f; z < length / 2 - 0.3f; z += 0.55f) {
      if (uniform(rng_) < 0.15f) continue;  // an empty seat
      const float jitter = (uniform(rng_) - 0.5f) * 0.12f;
      const Color shirt = shirts[rng_() % (sizeof(shirts) / sizeof(shirts[0]))];
      const Color skin = skins[rng_() % (sizeof(skins) / sizeof(skins[0]))];
      auto quad = [&](float z0, float z1, float y0, float y1, Color c) {
        add_face(people,
                 {apply(base, {x, y0, z0}), apply(base, {x, y0, z1}), apply(base, {x, y1, z1}),
                  apply(base, {x, y1, z0})},
                 toward_road, c);
      };
      quad(z + jitter - 0.21f, z + jitter + 0.21f, y, y + 0.62f, shirt);
      quad(z + jitter - 0.12f, z + jitter + 0.12f, y + 0.66f, y + 0.92f, skin);
    }
  }
  props_.add_mesh(sample, people, glm::mat4(1));
}

// Advertising boards on posts behind the barrier, between metres `from` and `to` of the lap.
void Furnisher::boards(float side, float from, float to, CourseFurniture& out) {
  static const Color colors[] = {{0.9f, 0.12f, 0.1f, 1}, {0.1f, 0.3f, 0.75f, 1},   {0.98f, 0.78f, 0.1f, 1},
                                 {0.1f, 0.6f, 0.35f, 1}, {0.96f, 0.96f, 0.96f, 1}, {0.95f, 0.45f, 0.1f, 1}};
  const float offset = kWallOffset + 0.9f;
  int k = static_cast<int>(uniform(rng_) * 6);
  for (float m = from; m < to; m += 4.2f, ++k) {
    const std::size_t i = arc_.index_at(m);
    const glm::mat4 base = roadside(line_[i], side, offset);
    if (!clear(apply(base, Vec3(0)), offset - 0.4f)) continue;
    const Color face = colors[static_cast<std::size_t>(k) % 6];
    box(i, base, {0, 1.55f, 0}, {0.1f, 1.1f, 3.9f}, face);
    box(i, base, {0.08f, 1.55f, 0}, {0.06f, 0.3f, 3.6f}, mix(face, {1, 1, 1, 1}, 0.7f));
    for (float z : {-1.6f, 1.6f}) box(i, base, {0.1f, 0.5f, z}, {0.1f, 1.0f, 0.1f}, {0.3f, 0.3f, 0.32f, 1});
    ++out.crowd_boards;
  }
}

// A covered grandstand beside the lap line, on the side with room for it, and boards along
// the barriers either side of the line.
void Furnisher::finish(CourseFurniture& out) {
  const Frame& f = line_[0];
  const float back = kWallOffset + kStandFront + kTierDepth * kStandTiers + 0.3f;
  float stand_side = 0, length = 0;
  for (float len : {kStandLength, kStandLength * 0.6f})
    for (float side : {1.0f, -1.0f}) {
      if (stand_side != 0) break;
      const glm::mat4 base = roadside(f, side, 0);
      bool room = true;
      for (float z = -len / 2; z <= len / 2 && room; z += len / 6)
        for (float x = kWallOffset + kStandFront; x <= back + 1 && room; x += 1)
          room = course_distance(line_, apply(base, {-x, 0, z})) >= kWallOffset + 1.2f;
      if (room) {
        stand_side = side;
        length = len;
      }
    }
  if (stand_side != 0) {
    // x away from the road here: the stand's own frame faces the road along -x.
    glm::mat4 base = roadside(f, stand_side, 0);
    base[0] = -base[0];
    base[2] = -base[2];
    const Color concrete = mix(pal_.wall, {0.7f, 0.7f, 0.68f, 1}, 0.6f);
    const Color seats = mix(pal_.kerb_a, {0.5f, 0.5f, 0.5f, 1}, 0.35f);
    for (int tier = 0; tier < kStandTiers; ++tier) {
      const float x = kWallOffset + kStandFront + kTierDepth * (static_cast<float>(tier) + 0.5f);
      const float h = 0.8f + kTierRise * static_cast<float>(tier);
      box(0, base, {x, h / 2, 0}, {kTierDepth, h, length}, tier % 2 == 0 ? concrete : seats);
    }
    const float top = 0.8f + kTierRise * kStandTiers + 2.6f;
    box(0, base, {back - 0.15f, top / 2, 0}, {0.3f, top, length + 0.4f}, concrete);
    for (float z : {-length / 2, -length / 6, length / 6, length / 2})
      box(0, base, {kWallOffset + kStandFront - 0.2f, top / 2, z}, {0.22f, top, 0.22f},
          {0.85f, 0.85f, 0.87f, 1});
    box(0, base, {(kWallOffset + 1.6f + back) / 2, top + 0.1f, 0},
        {back - kWallOffset - 0.6f, 0.22f, length + 1}, pal_.kerb_a);
    crowd(0, base, length);
    out.grandstand = true;
    out.clearings.push_back({apply(base, {(kWallOffset + back) / 2, 0, 0}), length / 2 + 6});
  }
  // Boards on the side without a stand, and on both where there is none.
  for (float side : {1.0f, -1.0f})
    if (side != stand_side) boards(side, -30, 30, out);
}

}  // namespace

CourseFurniture place_course_furniture(World& w, SceneObject& track, PropStretches& props,
                                       const std::vector<Frame>& line, Look look, std::size_t grid,
                                       unsigned seed) {
  CourseFurniture out;
  if (line.size() < 3) return out;
  Furnisher f(props, line, look, seed);
  f.finish(out);
  f.barriers();
  f.markings();
  f.gantry(grid, out);
  f.tyre_walls(grid, out);
  f.lamps(out);
  if (!f.lights().indices.empty()) {
    auto& r = object(w, "Course Lights", &track).add_component<render::MeshRenderer>();
    r.shape = render::Shape::mesh;
    f.lights().double_sided = false;
    r.mesh = share(std::move(f.lights()));
    r.unlit = true;
    r.castShadows = false;
    r.layer = kSceneryLayer;
  }
  return out;
}

}  // namespace scenes
