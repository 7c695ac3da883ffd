#pragma once
// The interface's pictures on the GPU: one texture per file path, read and decoded the first
// time an image names it and kept for the renderer's life. A file that cannot be read or
// decoded is logged once and its images draw in their plain colour; so do sprites that name
// no file at all (the icon names scenes give their buttons), without a log line.
#include <map>
#include <optional>
#include <string>

#include "platform/net/picture.h"
#include "platform/render/gl.h"

namespace render {

// The pixels of a picture file. Without a picture, `error` says why, and stays empty when no
// file has that path.
std::optional<net::Picture> read_picture_file(const std::string& path, std::string* error);

class UiPictures {
 public:
  UiPictures() = default;
  ~UiPictures();
  UiPictures(const UiPictures&) = delete;
  UiPictures& operator=(const UiPictures&) = delete;

  // The texture of the picture at `path`, 0 when it has none. Needs the renderer's context.
  GLuint find(const std::string& path);
  // How many paths were looked at: each is read once, however often it is drawn.
  std::size_t known() const { return textures_.size(); }

 private:
  std::map<std::string, GLuint, std::less<>> textures_;
};

}  // namespace render
