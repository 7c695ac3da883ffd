#pragma once
// The cross-promotion loader. Each trigger (start-up, the classic menu, the garage, the ad
// manager) makes one and runs its load sequence as a timed step of its own: fetch the list,
// keep a copy on the device, store the pictures, pick a game at random and permit the popup.
// Pictures live in a folder of their own under the persistent data folder, so no name a list
// gives can reach the store or the bundles beside them. Older versions kept them directly in
// the data folder: a picture missing from the folder is still read from there, never written.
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
  // Writes the picture PNG-encoded into the pictures folder under `PictureName`.
  bool SaveTexture(const net::Picture& texture, const std::string& PictureName);
  // The stored picture `ImageName`; empty when it is missing or not a picture.
  static std::optional<Sprite> LoadSprite(engine::World& world, const std::string& ImageName);

  // What every trigger does first: unless an update was requested, a new loader on `host`'s
  // object whose sequence runs as a timed step of `host` (it ends when `host` is destroyed).
  static void start_for(engine::Component& host);
  // The list copy: the persistent data folder's path with "Redirection" appended.
  static std::string list_copy_path(engine::World& world);
  // The folder the pictures are written to: "promo_pictures" in the persistent data folder.
  static std::string pictures_folder(engine::World& world);
  // Where the stored picture `name` is read from (the pictures folder, else the older place);
  // empty when there is none or the name is not a picture name.
  static std::string picture_file(engine::World& world, const std::string& name);
};
