#pragma once
// Bundle files for tests, also ones the writer refuses to make: a valid file is written and
// then changed in place, with its checksum made to match as a hostile file would carry it.
#include <cstdint>
#include <string>

#include "platform/bundles/bundle.h"

namespace testing_support {

// The checksum in the header recomputed over the bytes after it.
inline std::string resealed(std::string bytes) {
  std::uint64_t size = bytes.size();
  for (int i = 0; i < 8; ++i) bytes[16 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
  std::uint32_t crc = bundles::crc32(std::string_view(bytes).substr(32));
  for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
  return bytes;
}

// One asset of `objects` boxes named "Part", each the child of the one before it when
// `chain` is set (so `objects` levels deep), otherwise all under the first.
inline std::string parts_bundle(const std::string& asset, std::uint32_t objects, bool chain) {
  bundles::Prefab p;
  p.name = asset;
  for (std::uint32_t i = 0; i < objects; ++i) {
    bundles::Node n;
    n.name = "Part";
    n.parent = i == 0 ? -1 : 0;
    n.position = {0, 1, 0};
    n.shape = bundles::Shape::box;
    p.nodes.push_back(n);
  }
  bundles::Bundle b;
  b.assets.push_back(p);
  std::string bytes = bundles::write_bundle(b);
  if (!chain) return bytes;
  // The objects are the last records of the file, all of one size: 102 bytes and the name.
  constexpr std::size_t kRecord = 102 + 4;
  std::size_t first = bytes.size() - objects * kRecord;
  for (std::uint32_t i = 2; i < objects; ++i)
    for (int k = 0; k < 4; ++k)
      bytes[first + i * kRecord + k] = static_cast<char>(((i - 1) >> (8 * k)) & 0xff);
  return resealed(bytes);
}

}  // namespace testing_support
