#include "platform/net/links.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/net/url.h"

extern char** environ;

namespace net {

namespace {

// The game may make what it creates private to the player (a umask of its own); a browser it
// starts is the player's program and keeps the mask the player started the game with. Read
// before main() runs.
const mode_t kStartingUmask = [] {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}();

}  // namespace

Links::Links(engine::World& world) {
  world.add_hook(engine::Hook::links, [this](engine::World&) { reap(); });
}

Links::~Links() {
  reap();
}

bool Links::open(std::string_view address) {
  if (!parse_web_address(address)) {
    engine::log_warning("not opened: not an http or https address", "link");
    return false;
  }
  std::string url(address);
  opened_.push_back(url);
  if (!launch_) return true;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), url.data(), nullptr};
  pid_t pid = 0;
  // Only this thread changes the mask, and the others create files with modes of their own.
  mode_t ours = umask(kStartingUmask);
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  umask(ours);
  if (rc != 0) {
    engine::log_warning("not opened: xdg-open could not be started", "link");
    return false;
  }
  children_.push_back(pid);
  return true;
}

void Links::reap() {
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

Links& links(engine::World& world) {
  return world.service<Links>();
}

}  // namespace net
