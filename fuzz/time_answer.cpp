// The time service's answer: any body maps to a date-time, or to nothing, without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/time_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  if (auto member = online::time_answer_member(body)) {
    if (auto dt = online::parse_iso8601(*member)) {
      if (dt->month < 1 || dt->month > 12 || dt->day < 1 || dt->day > 31 || dt->hour > 23 ||
          dt->minute > 59 || dt->second > 59)
        std::abort();
    }
  }
  online::parse_iso8601(body);
  return 0;
}
