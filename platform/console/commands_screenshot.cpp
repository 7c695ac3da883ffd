/*
 * Captures the current picture through the render output service and writes it to the PNG file the
 * script names.
 */
#include <string>

#include "platform/console/commands.h"
#include "platform/engine/world.h"
#include "platform/render/output.h"
#include "platform/render/png.h"

namespace console {

Outcome cmd_screenshot(State& st, Scanner& args) {
  std::string path = args.text_or_word();
  args.expect_end("screenshot FILE.png");
  // Five characters is the least that leaves a name before ".png", and the length test also keeps
  // size() - 4 from wrapping around.
  if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
    throw ScriptError("screenshot needs a FILE.png, not \"" + path + "\"");
  std::string why;
  bool too_large = false;
  auto image = st.world.service<render::Output>().capture(&why, &too_large);
  if (!image) throw ScriptError(too_large ? "screenshot: " + why : "screenshot needs a window (" + why + ")");
  if (!render::write_png(path, *image)) throw ScriptError("screenshot cannot write " + path);
  return {};
}

}  // namespace console
