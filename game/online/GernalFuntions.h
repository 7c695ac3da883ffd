#pragma once
// The cross-promotion's shared state, for the whole process: the promoted games of the last
// load, the chosen one, the server's addresses and the two flags the menus react to.
#include <optional>
#include <string>
#include <vector>

#include "game/online/PromoFile.h"
#include "platform/engine/type_info.h"

struct GernalFuntions {
  ENGINE_RECORD(GernalFuntions)
  static inline std::vector<PromoFile> ListReadyForPromote;
  static inline std::string RedirectImageUrl;  // the server's base address + "/images/"
  static inline std::string RedirectFilePath;  // the server's base address + "/RedirectionFiles/"
  static inline std::string PackageName;       // names the list file
  static inline std::optional<PromoFile> ReadyForRedirection;  // empty until a load picks one
  // While false, every trigger starts a new load; nothing in the game sets it.
  static inline bool RequestUpdate = false;
  // Set once the chosen game's picture is on the device; cleared by the trigger that creates
  // the popup.
  static inline bool PopupPermission = false;

  // Fills whichever of the addresses and the package name are still empty from the settings.
  static void configure();
};
