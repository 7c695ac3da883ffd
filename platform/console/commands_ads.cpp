/*
 * Lets a script steer the sandbox ad networks belonging to the world in State. One command
 * switches a network's fill, the other ends the advert on the screen and prints how it ended.
 */
#include "platform/console/commands_ads.h"

#include <string>

#include "platform/ads/sandbox.h"

namespace console {

// Every word is checked before the sandbox is touched, so a faulty line changes nothing.
Outcome cmd_ads(State& st, Scanner& args) {
  std::string_view what = args.word();
  if (what != "fill") throw ScriptError("ads needs fill, not \"" + std::string(what) + "\"");
  std::string_view network = args.word();
  std::string_view on = args.word();
  args.expect_end("ads fill primary|secondary on|off");
  ads::Network n;
  if (network == "primary")
    n = ads::Network::primary;
  else if (network == "secondary")
    n = ads::Network::secondary;
  else
    throw ScriptError("ads fill needs primary or secondary, not \"" + std::string(network) + "\"");
  if (on != "on" && on != "off")
    throw ScriptError("ads fill needs on or off, not \"" + std::string(on) + "\"");
  ads::sandbox(st.world).set_fill(n, on == "on");
  return {};
}

// Ending an advert when none is showing is an error in the script, not a quiet no-op.
Outcome cmd_ad(State& st, Scanner& args) {
  std::string_view what = args.word();
  args.expect_end("ad watch|close");
  auto& sb = ads::sandbox(st.world);
  ads::ShowOutcome out;
  if (what == "watch")
    out = sb.watch_to_end();
  else if (what == "close")
    out = sb.close();
  else
    throw ScriptError("ad needs watch or close, not \"" + std::string(what) + "\"");
  if (!out.was_showing) throw ScriptError("ad " + std::string(what) + ": no advert is showing");
  st.out << "advert " << (what == "watch" ? "watched" : "closed") << ": " << out.advert;
  // An advert that is not of the rewarded kind gets neither phrase; a rewarded one says whether
  // the reward was earned.
  if (out.rewarded) st.out << (out.earned ? ", reward earned" : ", no reward");
  st.out << "\n";
  return {};
}

}  // namespace console
