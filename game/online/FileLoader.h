#pragma once
// The cross-promotion loader. Each trigger (start-up, the classic menu, the garage, the ad
// manager) makes one and runs its load sequence as a timed step of its own: fetch the list,
// keep a copy on the device, store the pictures, pick a game at random and permit the popup.
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/net/picture.h"
#include "platform/ui/widgets.h"

// A picture file shown whole.
struct Sprite {
  std::string file;
  int width = 0;
  int height = 0;
};

class FileLoader : public engine::Component {
  ENGINE_COMPONENT(FileLoader)
  engine::Ref<ui::Label> ext;  // not used

  engine::Routine LoadDynamicAds();
  // Writes the picture PNG-encoded into the persistent data folder under `PictureName`.
  bool SaveTexture(const net::Picture& texture, const std::string& PictureName);
  // The picture file `ImageName` of the persistent data folder; empty when it is missing or
  // not a picture.
  static std::optional<Sprite> LoadSprite(engine::World& world, const std::string& ImageName);

  // What every trigger does first: unless an update was requested, a new loader on `host`'s
  // object whose sequence runs as a timed step of `host` (it ends when `host` is destroyed).
  static void start_for(engine::Component& host);
  // The list copy: the persistent data folder's path with "Redirection" appended.
  static std::string list_copy_path(engine::World& world);
};
