/*
 * Turns PNG and JPEG bytes into RGBA pixels and writes such pixels back as PNG. decode_picture
 * limits the file size, picks the decoder by the leading bytes and reports failure through an
 * empty optional and the optional `error` text. Both decoders read the header first and pass its
 * dimensions through size_ok before they allocate pixels, so a small file cannot claim a huge
 * buffer. encode_png applies the same size check.
 */
#include "platform/net/picture.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace net {

namespace {

// The sides are tested first, so the product is computed only for sides within the limit.
bool size_ok(std::uint64_t w, std::uint64_t h, std::string* error) {
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
    if (error) *error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of bounds";
    return false;
  }
  return true;
}

std::optional<Picture> decode_png(std::string_view bytes, std::string* error) {
  png_image image;
  // libpng's simplified interface expects a zeroed structure with the version set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    if (error) *error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  if (!size_ok(image.width, image.height, error)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Must come before PNG_IMAGE_SIZE, which depends on the format: 10x4 in RGBA needs 160 bytes.
  image.format = PNG_FORMAT_RGBA;
  Picture p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
    if (error) *error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  png_image_free(&image);
  return p;
}

// Frees the decoder on every return path of decode_jpeg.
struct TjDeleter {
  void operator()(void* h) const { tjDestroy(h); }
};

std::optional<Picture> decode_jpeg(std::string_view bytes, std::string* error) {
  std::unique_ptr<void, TjDeleter> tj(tjInitDecompress());
  if (!tj) {
    if (error) *error = "JPEG: cannot start the decoder";
    return std::nullopt;
  }
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  auto size = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(tj.get(), data, size, &w, &h, &subsamp, &colorspace) != 0) {
    if (error) *error = std::string("JPEG: ") + tjGetErrorStr2(tj.get());
    return std::nullopt;
  }
  // Negative values are refused before the casts, which would turn them into huge ones.
  if (w < 0 || h < 0 || !size_ok(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), error))
    return std::nullopt;
  Picture p;
  p.width = w;
  p.height = h;
  // Four bytes a pixel without row padding, matching the pitch of 0 below: 640x480 takes 1228800
  // bytes.
  p.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  int flags = 0;
#ifdef TJFLAG_LIMITSCANS
  flags |= TJFLAG_LIMITSCANS;  // a progressive file with endless scans would take for ever
#endif
  // Makes damage that the decoder would only warn about, such as a truncated file, a failure
  // instead of a partly filled picture.
  flags |= TJFLAG_STOPONWARNING;
  if (tjDecompress2(tj.get(), data, size, p.rgba.data(), w, 0, h, TJPF_RGBA, flags) != 0) {
    if (error) *error = std::string("JPEG: ") + tjGetErrorStr2(tj.get());
    return std::nullopt;
  }
  return p;
}

}  // namespace

// Lengths are tested first so that memcmp never reads past a short input.
PictureFormat sniff_picture(std::string_view b) {
  if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return PictureFormat::png;
  if (b.size() >= 3 && std::memcmp(b.data(), "\xFF\xD8\xFF", 3) == 0) return PictureFormat::jpeg;
  return PictureFormat::unknown;
}

std::optional<Picture> decode_picture(std::string_view bytes, std::string* error) {
  if (bytes.size() > kMaxPictureBytes) {
    if (error) *error = "picture file too large";
    return std::nullopt;
  }
  switch (sniff_picture(bytes)) {
    case PictureFormat::png:
      return decode_png(bytes, error);
    case PictureFormat::jpeg:
      return decode_jpeg(bytes, error);
    case PictureFormat::unknown:
      break;
  }
  if (error) *error = "not a PNG or JPEG picture";
  return std::nullopt;
}

std::optional<std::string> encode_png(const Picture& p, std::string* error) {
  // A negative side becomes a huge unsigned number here and fails the limit.
  if (!size_ok(static_cast<std::uint64_t>(p.width), static_cast<std::uint64_t>(p.height), error))
    return std::nullopt;
  // libpng reads rows by width and height alone, so a shorter buffer would be read past its end.
  if (p.rgba.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4) {
    if (error) *error = "picture data does not match its size";
    return std::nullopt;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer given, this call only works out the size needed; the second call writes the
  // bytes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, p.rgba.data(), 0, nullptr)) {
    if (error) *error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, p.rgba.data(), 0, nullptr)) {
    if (error) *error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  png_image_free(&image);
  // The second call sets `size` to the bytes really written, so the string is cut to that.
  out.resize(size);
  return out;
}

}  // namespace net
