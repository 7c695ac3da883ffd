#pragma once
// A world whose online services all point at a local server, with a fresh persistent data
// folder and the cross-promotion's shared state cleared.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/online/GernalFuntions.h"
#include "platform/net/http.h"
#include "platform/net/settings.h"
#include "tests/net/local_server.h"
#include "tests/support/fixture.h"

namespace testing_support {

class OnlineTest : public WorldTest {
 protected:
  OnlineTest() {
    net::set_settings(settings_for(server.url()));
    world().device().persistent_data_path = data.str();
    GernalFuntions::ListReadyForPromote.clear();
    GernalFuntions::RedirectImageUrl.clear();
    GernalFuntions::RedirectFilePath.clear();
    GernalFuntions::PackageName.clear();
    GernalFuntions::ReadyForRedirection.reset();
    GernalFuntions::RequestUpdate = false;
    GernalFuntions::PopupPermission = false;
  }
  // Handlers of the fixtures below answer from the fixtures' own members, which are gone by
  // the time this class's destructor runs.
  void TearDown() override { server.stop(); }
  ~OnlineTest() override { world_.reset(); }

  bool until(const std::function<bool()>& done, double limit = 10, double dt = 1.0 / 60) {
    return run_until(world(), done, limit, dt);
  }
  std::string file(const std::string& name) const { return data.str() + "/" + name; }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  LocalServer server;
  TempDir data;
};

}  // namespace testing_support
