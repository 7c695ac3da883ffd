/*
 * Decodes a PNG in three stages: walk the chunks, inflate the collected image data in one call,
 * then undo each row's filter from top to bottom. read_png only loads a file and passes its bytes
 * to decode_png. Both return nullopt on failure and put the reason in *error, which must point to
 * a string and is left alone on success.
 */
#include "tests/window/png_read.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace window_test {

namespace {

std::uint32_t u32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Picks the neighbour closest to a + b - c; ties go to a, then b, an order the PNG format fixes.
// With a=10, b=20, c=12, p is 18 and the distances are 8, 2 and 6, so b wins.
int paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

std::optional<render::Image> decode_png(const std::vector<std::uint8_t>& b, std::string* error) {
  static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 8 || std::memcmp(b.data(), kSig, 8) != 0) {
    *error = "no PNG signature";
    return std::nullopt;
  }
  render::Image img;
  std::vector<std::uint8_t> packed;
  bool ended = false;
  // The 12 bytes are a chunk's length, type and CRC, the least it can take up. Anything after IEND
  // is ignored.
  for (std::size_t at = 8; at + 12 <= b.size() && !ended;) {
    std::uint32_t len = u32(&b[at]);
    if (at + 12 + len > b.size()) break;
    std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
    const std::uint8_t* data = &b[at + 8];
    // The CRC covers the type and the data but not the length field, hence len + 4.
    uLong crc = crc32(0L, &b[at + 4], len + 4);
    if (crc != u32(&b[at + 8 + len])) {
      *error = "bad CRC in " + type;
      return std::nullopt;
    }
    if (type == "IHDR") {
      img.width = static_cast<int>(u32(data));
      img.height = static_cast<int>(u32(data + 4));
      if (data[8] != 8 || data[9] != 6 || data[12] != 0) {
        *error = "not 8-bit RGBA without interlacing";
        return std::nullopt;
      }
    } else if (type == "IDAT") {
      // One zlib stream may be split across several IDAT chunks, so they are joined before
      // inflating.
      packed.insert(packed.end(), data, data + len);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  if (!ended || img.width <= 0 || img.height <= 0) {
    *error = "truncated PNG";
    return std::nullopt;
  }
  const std::size_t stride = static_cast<std::size_t>(img.width) * 4;
  // Each row starts with a filter byte: a 2x3 image has a stride of 8 and inflates to 27 bytes.
  std::vector<std::uint8_t> raw((stride + 1) * img.height);
  uLongf raw_len = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &raw_len, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      raw_len != raw.size()) {
    *error = "image data does not inflate to the image's size";
    return std::nullopt;
  }
  img.rgba.resize(stride * img.height);
  for (int y = 0; y < img.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* out = &img.rgba[y * stride];
    const std::uint8_t* up = y > 0 ? out - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      // Neighbours come from bytes already restored in the output, four back for the same channel;
      // those outside the image count as 0.
      int a = i >= 4 ? out[i - 4] : 0, u = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
      int pred = filter == 1   ? a
                 : filter == 2 ? u
                 : filter == 3 ? (a + u) / 2
                 : filter == 4 ? paeth(a, u, c)
                               : 0;
      if (filter > 4) {
        *error = "unknown filter " + std::to_string(filter);
        return std::nullopt;
      }
      // The sum wraps modulo 256, as filtering requires: 200 + 100 gives 44.
      out[i] = static_cast<std::uint8_t>(in[i] + pred);
    }
  }
  return img;
}

std::optional<render::Image> read_png(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot open " + path;
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return decode_png(bytes, error);
}

}  // namespace window_test
