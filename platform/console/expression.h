#pragma once
// EXPR of `print` and `expect`: `pref KEY`, `timescale`, `scene`, `sceneindex`, `log`,
// `count log "TEXT"`, `count objects NAME`, a "quoted text" (printed as it is), or a REF.
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/state.h"
#include "platform/engine/value.h"

namespace console {

engine::Value evaluate(State& st, std::string_view expr);

// The log lines written since the last `print log`, and how many of those the log no longer
// keeps. Reading does not mark them read; `print log` does that itself.
std::vector<std::string> unread_log(const State& st, std::uint64_t* dropped);

}  // namespace console
