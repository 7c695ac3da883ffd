/*
 * Loads picture files into mipmapped textures, once per path. A lookup tries the cache first, then
 * reads and decodes the file, refuses a picture larger than the driver can hold, uploads what is
 * left and stores the result, failures included. An empty error text means there is nothing to
 * report, which keeps names without a file out of the log.
 */
#include "platform/render/ui_pictures.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/log.h"

namespace render {

std::optional<net::Picture> read_picture_file(const std::string& path, std::string* error) {
  std::string why;
  std::optional<net::Picture> picture;
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) {
    // Not a file: the sprite is a name with no picture behind it.
  } else if (!std::filesystem::is_regular_file(path, ec)) {
    why = "not a file";
  } else if (auto size = std::filesystem::file_size(path, ec); ec || size > net::kMaxPictureBytes) {
    // A failed size query returns the largest possible number as well, so `ec` is looked at first
    // and picks the message.
    why = ec ? ec.message() : "larger than " + std::to_string(net::kMaxPictureBytes) + " bytes";
  } else if (std::ifstream in(path, std::ios::binary); !in) {
    why = "cannot be opened";
  } else {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    picture = net::decode_picture(bytes, &why);
  }
  if (error) *error = picture ? std::string() : why;
  return picture;
}

namespace {

GLuint upload(const net::Picture& p) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows from the top: v = 0 is the picture's top edge, as the interface's y runs down.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A large picture shown small (a store picture on a narrow window) stays smooth.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

UiPictures::~UiPictures() {
  for (auto& [path, texture] : textures_)
    if (texture) glDeleteTextures(1, &texture);
}

GLuint UiPictures::find(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  std::string error;
  auto picture = read_picture_file(path, &error);
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  // The limit is per side: 10000x500 is refused where the driver allows 8192, since glTexImage2D
  // would fail and leave the texture without an image.
  if (picture && (picture->width > most || picture->height > most)) {
    error = std::to_string(picture->width) + "x" + std::to_string(picture->height) +
            " is more than this driver's " + std::to_string(most) + " pixels a side";
    picture.reset();
  }
  if (!error.empty()) engine::log_warning("the picture " + path + " is not drawn: " + error, "render");
  // Storing 0 as well means a failed path is neither read nor logged again; a file that changes
  // later is not noticed either.
  return textures_[path] = picture ? upload(*picture) : 0;
}

}  // namespace render
