#pragma once
// This engine's asset bundles: a file of named assets, each a prefab (a tree of objects with
// transforms, meshes or unit shapes with colours, and colliders), as the environment
// downloads carry them.
//
// File layout, little-endian throughout:
//   header   "CRBUNDLE", u32 version (1), u32 asset count, u64 file size, u32 CRC-32 of every
//            byte after the header, u32 zero
//   table    per asset: u16 name length, name, u64 offset, u64 length (blobs in table order,
//            after the table, not overlapping)
//   blob     u32 mesh count, meshes; u32 node count, nodes (see bundle.cpp)
// Reading checks everything before it is used: sizes against what is left of the input, counts
// against fixed limits, every index, every float finite, and the checksum, so a truncated,
// oversized or hostile file is refused with a message and never read out of bounds.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace bundles {

inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::uint64_t kMaxFileBytes = 256ull << 20;
inline constexpr std::uint32_t kMaxAssets = 1024;
inline constexpr std::uint32_t kMaxMeshes = 4096;
// What one instance of an asset may make: objects, and levels from the root (the root being
// the first). The game's own scenery has some 500 objects three levels deep; far beyond that a
// file would hold up the frame that places it.
inline constexpr std::uint32_t kMaxNodes = 16384;
inline constexpr std::uint32_t kMaxDepth = 64;
inline constexpr std::uint32_t kMaxVertices = 1u << 22;
inline constexpr std::uint32_t kMaxIndices = 3u << 22;
inline constexpr std::size_t kMaxName = 255;

enum class Shape : std::uint8_t { none = 0, box, cylinder, sphere, plane, mesh };
enum class ColliderShape : std::uint8_t { none = 0, box, sphere, capsule, mesh };

struct Mesh {
  std::vector<engine::Vec3> positions;
  std::vector<engine::Color> colors;   // empty, or one per position
  std::vector<std::uint32_t> indices;  // three per triangle
};

struct Node {
  std::string name;
  std::int32_t parent = -1;  // an earlier node; -1 only for the root (node 0)
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
  engine::Vec3 scale{1};
  Shape shape = Shape::none;
  std::uint32_t mesh = 0;  // with Shape::mesh or ColliderShape::mesh
  engine::Color color{1, 1, 1, 1};
  bool cast_shadows = true;
  ColliderShape collider = ColliderShape::none;
  bool trigger = false;
  engine::Vec3 center{0};
  engine::Vec3 size{1};  // box
  float radius = 0.5f;   // sphere, capsule
  float height = 2;      // capsule
};

struct Prefab {
  std::string name;
  std::vector<Mesh> meshes;
  std::vector<Node> nodes;  // node 0 is the root
};

struct Bundle {
  std::vector<Prefab> assets;
  const Prefab* find(std::string_view name) const;
};

// Null with `error` set when the input is not a valid bundle.
std::optional<Bundle> read_bundle(std::string_view bytes, std::string* error = nullptr);
// Checks the file's size before reading any of it.
std::optional<Bundle> read_bundle_file(const std::filesystem::path& file, std::string* error = nullptr);
// Empty when the file is a valid bundle, otherwise why not.
std::string check_bundle_file(const std::filesystem::path& file);

// The file's bytes. The bundle must itself be valid (the writer checks and throws
// std::invalid_argument otherwise, so the tool never writes a file the loader would refuse).
std::string write_bundle(const Bundle& bundle);

std::uint32_t crc32(std::string_view bytes);

}  // namespace bundles
