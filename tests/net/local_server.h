#pragma once
// A real HTTP server on 127.0.0.1 for tests, on a port of its own, with helpers to run the
// world's frames until a request has been answered.
#include <httplib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/engine/world.h"
#include "platform/net/settings.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class LocalServer {
 public:
  LocalServer() {
    server.set_keep_alive_timeout(1);
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
    // A stop before the accept loop runs would be missed, and the join would wait for ever.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() { stop(); }
  // Stops listening and waits for the requests being answered: after this no handler runs, so
  // a fixture whose handlers use its own members stops the server before those members go.
  void stop() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

  // Requests seen, as "METHOD path?query".
  void record(const httplib::Request& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string q;
    for (const auto& [k, v] : r.params) q += (q.empty() ? "?" : "&") + k + "=" + v;
    seen_.push_back(r.method + " " + r.path + (r.method == "GET" ? q : ""));
  }
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  int count(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& s : seen_) n += s == line;
    return n;
  }

  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

// Frames (at `dt` game seconds each, with a short real pause) until `done` holds or `limit`
// real seconds pass. False on time-out.
inline bool run_until(engine::World& world, const std::function<bool()>& done, double limit = 10,
                      double dt = 1.0 / 60) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    world.step(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Settings that point every service at `base`, with fixed credentials.
inline net::Settings settings_for(const std::string& base) {
  net::Settings s;
  s.time_service = base;
  s.registration_service = base;
  s.registration_user = "USER123456";
  s.registration_password = "SECRETPASS";
  s.bundle_server = base + "/bundles";
  s.promo_server = base;
  s.store_details = base;
  s.package_name = "com.test.racer";
  return s;
}

}  // namespace testing_support
