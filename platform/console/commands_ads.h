#pragma once
// The sandbox ad networks from the console:
//   ads fill primary|secondary on|off   whether loads succeed and placements report ready
//   ad watch                            the advert on the screen runs to its end (and pays)
//   ad close                            the advert on the screen is closed now (no reward)
// The networks' answers reach the game on the next frame, as they always do.
#include "platform/console/commands.h"

namespace console {

Outcome cmd_ads(State& st, Scanner& args);
Outcome cmd_ad(State& st, Scanner& args);

}  // namespace console
