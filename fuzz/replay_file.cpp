// The replay reader on arbitrary bytes: a file a player was handed may hold anything. Whatever
// it holds, reading ends with a recording or a reason, and a recording it accepts, written
// again, reads back to the same recording.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  replay::peek_version(bytes);
  std::string error;
  auto recording = replay::decode(bytes, &error);
  if (!recording) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string again = replay::encode(*recording);
  auto back = replay::decode(again, &error);
  if (!back || replay::encode(*back) != again) std::abort();
  return 0;
}
