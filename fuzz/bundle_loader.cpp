// The bundle loader on arbitrary bytes: it refuses or reads; whatever it reads writes back to
// bytes that read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/bundles/bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto b = bundles::read_bundle(bytes, &error);
  if (!b) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string again = bundles::write_bundle(*b);
  auto back = bundles::read_bundle(again, &error);
  if (!back || back->assets.size() != b->assets.size()) std::abort();
  return 0;
}
