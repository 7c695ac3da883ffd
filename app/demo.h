#pragma once
namespace app {
// The console script `./run` plays without a display: a classic race won and paid, the
// double reward, and the chapter progress advanced.
extern const char* const kDemoScript;
}  // namespace app
