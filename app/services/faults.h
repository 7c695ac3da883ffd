#pragma once
// Faults the services server can be told to inject, per path, for tests and demos. Each route
// says which kinds of fault it carries out; a rule asking a path for a kind its route ignores
// is refused, so a test cannot rely on a fault that never happens.
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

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

// The kinds of fault, as the members of a rule name them.
enum FaultKind : unsigned {
  kFaultStatus = 1u << 0,
  kFaultDelay = 1u << 1,
  kFaultBadJson = 1u << 2,
  kFaultTruncate = 1u << 3,
  kFaultRate = 1u << 4,
};
// What every route can do: answer late, or with another status.
constexpr unsigned kAnyRouteFaults = kFaultStatus | kFaultDelay;

class Faults {
 public:
  // Paths matching `pattern` (a whole-path regular expression) carry out `kinds`.
  void allow(const std::string& pattern, unsigned kinds);
  // {"path": "/api/ip", "status": 500, ...}; false with `error` for anything else.
  bool add(const nlohmann::json& rule, std::string* error);
  void clear();
  // The fault for `path`, counting one use.
  std::optional<Fault> take(const std::string& path);

 private:
  struct Route {
    std::regex regex;
    unsigned kinds;
  };
  std::mutex mutex_;
  std::vector<Route> routes_;
  std::map<std::string, Fault> faults_;
};

// The fault kinds and what each does, for --help.
const char* fault_help();

}  // namespace services
