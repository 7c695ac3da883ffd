#pragma once
// Faults the services server can be told to inject, per path, for tests and demos.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

struct Fault {
  int status = 0;           // answer with this status instead (0: no)
  int delay_ms = 0;         // wait before answering
  long long truncate = -1;  // send only this many body bytes, then close (the length says more)
  bool bad_json = false;    // a body that is not JSON
  long long rate = 0;       // bytes a second for the body (0: as fast as it goes)
  int times = -1;           // how many requests it applies to (-1: until cleared)
};

class Faults {
 public:
  // {"path": "/api/ip", "status": 500, ...}; false with `error` for anything else.
  bool add(const nlohmann::json& rule, std::string* error);
  void clear();
  // The fault for `path`, counting one use.
  std::optional<Fault> take(const std::string& path);

 private:
  std::mutex mutex_;
  std::map<std::string, Fault> faults_;
};

}  // namespace services
