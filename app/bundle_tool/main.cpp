// cityracer-bundle: builds an environment bundle from its description in data/bundles.
//
//   cityracer-bundle DESCRIPTION.json OUTPUT
//
// A description lists assets; each asset is a prefab under a root object of the asset's name:
//   "meshes":  {"NAME": {"cone": {"radius", "height", "segments", "base", "tip", "tiers", "top"}}}
//              (tiers: cones stacked up the height, each narrower and overlapping the one below,
//              as the boughs of a conifer, 1 by default; top: the radius of a flat top, as a
//              mesa's, 0 by default for a point)
//   "objects": [OBJECT, ...]
//   "scatter": [{"count", "seed", "radius": [MIN, MAX], "scale": [MIN, MAX], "object": OBJECT}]
// OBJECT: {"name", "position": [x, y, z], "rotation": [x, y, z] degrees, "scale": [x, y, z],
//          "shape": "box"|"cylinder"|"sphere"|"plane"|"mesh", "mesh": NAME, "color": [r, g, b(, a)],
//          "shadows": bool, "collider": {"shape", "size", "radius", "height", "center", "trigger"},
//          "children": [OBJECT, ...]}
// Scattered copies are placed in a ring around the origin, turned and scaled at random from
// the seed, so the same description always gives the same file.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "platform/bundles/bundle.h"
#include "platform/engine/math.h"

using nlohmann::json;

namespace {

// Thrown for input or output the tool cannot use; main catches it together with the JSON library's
// own exceptions and exits with 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A missing key gives the fallback, but a key with the wrong form throws, so a malformed value is
// not silently replaced by a default.
engine::Vec3 vec3(const json& j, const char* key, engine::Vec3 fallback) {
  if (!j.contains(key)) return fallback;
  const json& v = j.at(key);
  if (!v.is_array() || v.size() != 3) throw Failure(std::string(key) + " must be [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

engine::Color color(const json& j, const char* key, engine::Color fallback) {
  if (!j.contains(key)) return fallback;
  const json& v = j.at(key);
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    throw Failure(std::string(key) + " must be [r, g, b(, a)]");
  // Three numbers mean opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

// A cone standing on the origin, its base `radius` wide and its tip `height` up, coloured from
// base to tip; or `tiers` of them up that height.
bundles::Mesh cone(const json& j) {
  float r = j.value("radius", 1.0f), h = j.value("height", 1.0f);
  int n = j.value("segments", 12);
  int tiers = j.value("tiers", 1);
  float top = j.value("top", 0.0f);
  if (n < 3 || n > 256) throw Failure("a cone has 3 to 256 segments");
  if (tiers < 1 || tiers > 8) throw Failure("a cone has 1 to 8 tiers");
  if (!(top >= 0 && top < r)) throw Failure("a cone's top is narrower than its base");
  engine::Color base = color(j, "base", {1, 1, 1, 1}), tip = color(j, "tip", base);
  bundles::Mesh m;
  // Each tier overlaps the one below by almost half its height and is a quarter narrower.
  const float tier_height = h / (1 + 0.55f * static_cast<float>(tiers - 1));
  for (int t = 0; t < tiers; ++t) {
    const float y0 = 0.55f * tier_height * static_cast<float>(t);
    const float radius = r * (1 - 0.25f * static_cast<float>(t));
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    m.positions.push_back({0, y0 + tier_height, 0});
    m.colors.push_back(tip);
    m.positions.push_back({0, y0, 0});
    m.colors.push_back(base);
    for (int i = 0; i < n; ++i) {
      float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      m.positions.push_back({radius * std::cos(a), y0, radius * std::sin(a)});
      m.colors.push_back(base);
    }
    const auto ring = [&](int i) { return first + static_cast<std::uint32_t>(2 + (i % n)); };
    if (top > 0) {
      // A flat top: a second ring, walls up to it and a lid.
      const auto upper = static_cast<std::uint32_t>(m.positions.size());
      for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        m.positions.push_back({top * std::cos(a), y0 + tier_height, top * std::sin(a)});
        m.colors.push_back(tip);
      }
      for (int i = 0; i < n; ++i) {
        auto a = ring(i), b = ring(i + 1);
        auto c = upper + static_cast<std::uint32_t>(i), d = upper + static_cast<std::uint32_t>((i + 1) % n);
        m.indices.insert(m.indices.end(), {a, c, b, b, c, d, first, d, c, first + 1, a, b});
      }
    } else {
      for (int i = 0; i < n; ++i)
        m.indices.insert(m.indices.end(), {first, ring(i + 1), ring(i), first + 1, ring(i), ring(i + 1)});
    }
  }
  return m;
}

// Turns one asset's JSON into a prefab in its constructor; take() then moves the result out, so it
// is called once. Nodes form a flat list in which a parent stands before its children and is
// referred to by index.
class Builder {
 public:
  explicit Builder(const json& asset) {
    prefab_.name = asset.at("name").get<std::string>();
    // Meshes come first because objects look them up by name while being added.
    if (asset.contains("meshes"))
      for (auto& [name, design] : asset.at("meshes").items()) {
        if (!design.contains("cone")) throw Failure("mesh " + name + ": only cones are known");
        mesh_index_[name] = static_cast<std::uint32_t>(prefab_.meshes.size());
        prefab_.meshes.push_back(cone(design.at("cone")));
      }
    // The root is node 0, the parent given to top-level objects and scattered copies.
    bundles::Node root;
    root.name = prefab_.name;
    prefab_.nodes.push_back(root);
    if (asset.contains("objects"))
      for (const auto& o : asset.at("objects")) add(o, 0, {});
    if (asset.contains("scatter"))
      for (const auto& s : asset.at("scatter")) scatter(s);
  }
  bundles::Prefab take() { return std::move(prefab_); }

 private:
  // The offset of one scattered copy, with yaw in degrees. It is passed for the copy's top object;
  // children get an unset one and keep their described values.
  struct Placement {
    bool set = false;
    engine::Vec3 position{0};
    float yaw = 0;
    float scale = 1;
  };

  void add(const json& o, std::int32_t parent, const Placement& at) {
    bundles::Node n;
    n.name = o.value("name", std::string("Object"));
    n.parent = parent;
    n.position = vec3(o, "position", engine::Vec3(0));
    engine::Vec3 euler = vec3(o, "rotation", engine::Vec3(0));
    n.scale = vec3(o, "scale", engine::Vec3(1));
    // Combined with the object's own values: position x 1 with an offset of 10 gives 11, scale 2
    // times 1.5 gives 3. The yaw must go in before the angles become a quaternion.
    if (at.set) {
      n.position += at.position;
      euler.y += at.yaw;
      n.scale *= at.scale;
    }
    n.rotation = engine::quat_from_euler(euler);
    std::string shape = o.value("shape", std::string("none"));
    static const std::map<std::string, bundles::Shape> shapes{
        {"none", bundles::Shape::none},         {"box", bundles::Shape::box},
        {"cylinder", bundles::Shape::cylinder}, {"sphere", bundles::Shape::sphere},
        {"plane", bundles::Shape::plane},       {"mesh", bundles::Shape::mesh}};
    if (!shapes.count(shape)) throw Failure(n.name + ": unknown shape " + shape);
    n.shape = shapes.at(shape);
    if (n.shape == bundles::Shape::mesh) n.mesh = mesh(o.at("mesh").get<std::string>());
    n.color = color(o, "color", {0.8f, 0.8f, 0.8f, 1});
    n.cast_shadows = o.value("shadows", true);
    if (o.contains("collider")) {
      const json& c = o.at("collider");
      static const std::map<std::string, bundles::ColliderShape> kinds{
          {"box", bundles::ColliderShape::box},
          {"sphere", bundles::ColliderShape::sphere},
          {"capsule", bundles::ColliderShape::capsule},
          {"mesh", bundles::ColliderShape::mesh}};
      std::string kind = c.at("shape").get<std::string>();
      if (!kinds.count(kind)) throw Failure(n.name + ": unknown collider " + kind);
      n.collider = kinds.at(kind);
      if (n.collider == bundles::ColliderShape::mesh) n.mesh = mesh(c.at("mesh").get<std::string>());
      n.size = vec3(c, "size", engine::Vec3(1));
      n.center = vec3(c, "center", engine::Vec3(0));
      n.radius = c.value("radius", 0.5f);
      n.height = c.value("height", 2.0f);
      n.trigger = c.value("trigger", false);
    }
    // Taken before the push, so it is this node's own position. An index stays valid while adding
    // children reallocates the vector; a reference would not.
    auto self = static_cast<std::int32_t>(prefab_.nodes.size());
    prefab_.nodes.push_back(n);
    if (o.contains("children"))
      for (const auto& child : o.at("children")) add(child, self, {});
  }

  void scatter(const json& s) {
    int count = s.at("count").get<int>();
    if (count < 0 || count > 10000) throw Failure("scatter count out of range");
    // The helper below keeps the top 24 bits, as many as a float holds exactly, so the largest
    // result is 16777215 / 16777216 and rounding cannot reach 1.
    std::mt19937 rng(s.value("seed", 1u));
    // Uniform in [0, 1) from the generator's own output, the same on every standard library.
    auto u = [&] { return static_cast<float>(rng() >> 8) / 16777216.0f; };
    float r0 = s.at("radius")[0].get<float>(), r1 = s.at("radius")[1].get<float>();
    float s0 = s.contains("scale") ? s.at("scale")[0].get<float>() : 1,
          s1 = s.contains("scale") ? s.at("scale")[1].get<float>() : 1;
    for (int i = 0; i < count; ++i) {
      // Each copy takes four draws in this order: angle, radius, yaw, scale. Reordering or
      // skipping one would change the layout that an existing seed gives.
      float angle = 6.2831853f * u();
      // The square root leans copies outward, where the ring has more ground: a ring of 10 to 50
      // with a draw of 0.25 gives 10 + 40 * 0.5 = 30, not 20.
      float radius = r0 + (r1 - r0) * std::sqrt(u());
      Placement p;
      p.set = true;
      p.position = {radius * std::cos(angle), 0, radius * std::sin(angle)};
      p.yaw = 360 * u();
      p.scale = s0 + (s1 - s0) * u();
      add(s.at("object"), 0, p);
    }
  }

  std::uint32_t mesh(const std::string& name) const {
    auto it = mesh_index_.find(name);
    if (it == mesh_index_.end()) throw Failure("no mesh named " + name);
    return it->second;
  }

  bundles::Prefab prefab_;
  std::map<std::string, std::uint32_t> mesh_index_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cityracer-bundle DESCRIPTION.json OUTPUT\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw Failure(std::string("cannot read ") + argv[1]);
    json description = json::parse(in);
    bundles::Bundle b;
    for (const auto& asset : description.at("assets")) b.assets.push_back(Builder(asset).take());
    std::string bytes = bundles::write_bundle(b);
    // Written beside the output and renamed over it, so a failed write leaves an earlier bundle in
    // place.
    std::string temp = std::string(argv[2]) + ".tmp";
    {
      // The block ends the stream, which closes it before the rename. A failed open also makes
      // write() fail, so one test covers both.
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw Failure("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) throw Failure(std::string("cannot write ") + argv[2]);
    // Roots are counted too: one asset with two objects reports 3.
    std::size_t nodes = 0;
    for (const auto& a : b.assets) nodes += a.nodes.size();
    std::cout << argv[2] << ": " << b.assets.size() << " asset(s), " << nodes << " objects, " << bytes.size()
              << " bytes\n";
  } catch (const std::exception& e) {
    std::cerr << "cityracer-bundle: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
