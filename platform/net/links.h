#pragma once
// Opening a web address with the desktop's handler (the browser or a store application).
// Only an address that parses as http or https is opened, and it goes to `xdg-open` as one
// argument of a spawned process, never through a shell. Every opened address is recorded;
// headless (until the window turns launching on) nothing is spawned.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace net {

class Links {
 public:
  explicit Links(engine::World& world);
  ~Links();

  // False (with a log line) for anything but an http or https address.
  bool open(std::string_view address);

  const std::vector<std::string>& opened() const { return opened_; }
  void set_launch(bool on) { launch_ = on; }
  bool launch() const { return launch_; }

 private:
  void reap();
  std::vector<std::string> opened_;
  std::vector<int> children_;
  bool launch_ = false;
};

Links& links(engine::World& world);
inline bool open_url(engine::World& world, std::string_view address) {
  return links(world).open(address);
}

}  // namespace net
