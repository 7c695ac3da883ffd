/*
 * Keeps at most one fault rule per path and hands it to the requests for that path. allow()
 * records which kinds a route carries out, add() checks a JSON rule against that record before
 * storing it, and take() looks up the exact path and counts down limited rules. A route must be
 * allowed before a rule for it is added, or the rule is refused. One mutex guards both routes and
 * rules, so the calls may come from different threads.
 */
#include "app/services/faults.h"

#include <stdexcept>

namespace services {

namespace {

struct KindName {
  const char* member;
  unsigned kind;
};
// "times" has kind 0: it is an accepted member but no fault, so it skips the route check, and a
// rule with nothing else is refused.
constexpr KindName kKinds[] = {{"status", kFaultStatus},    {"delay_ms", kFaultDelay},
                               {"bad_json", kFaultBadJson}, {"truncate", kFaultTruncate},
                               {"rate", kFaultRate},        {"times", 0}};

}  // namespace

void Faults::allow(const std::string& pattern, unsigned kinds) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_.push_back({std::regex(pattern), kinds});
}

bool Faults::add(const nlohmann::json& j, std::string* error) {
  // The JSON library's own exceptions, for a missing "path" or a value of the wrong type, end in
  // the same false and message. Nothing is stored until every check has passed.
  try {
    if (!j.is_object()) throw std::runtime_error("a fault is a JSON object");
    std::string path = j.at("path").get<std::string>();
    if (path.empty() || path[0] != '/') throw std::runtime_error("path must begin with /");
    std::optional<unsigned> kinds;
    {
      // The inner scope releases the mutex before it is locked again below; std::mutex cannot be
      // locked twice by one thread.
      std::lock_guard<std::mutex> lock(mutex_);
      // There is no early exit, so when several patterns match, the one allowed last decides.
      for (const auto& r : routes_)
        if (std::regex_match(path, r.regex)) kinds = r.kinds;
    }
    if (!kinds) throw std::runtime_error("no route serves " + path);
    bool some = false;
    for (auto& [member, value] : j.items()) {
      if (member == "path") continue;
      const KindName* known = nullptr;
      for (const auto& k : kKinds)
        if (member == k.member) known = &k;
      if (!known) throw std::runtime_error("unknown fault kind \"" + member + "\"");
      // With kAnyRouteFaults the mask is 1 | 2 = 3; "truncate" is 8, and 3 & 8 is 0, so the rule
      // is refused.
      if (known->kind && !(*kinds & known->kind))
        throw std::runtime_error(member + " is not carried out on " + path);
      some = some || known->kind;
    }
    if (!some) throw std::runtime_error("the rule names no fault");
    Fault f;
    f.status = j.value("status", 0);
    f.delay_ms = j.value("delay_ms", 0);
    f.truncate = j.value("truncate", -1LL);
    f.bad_json = j.value("bad_json", false);
    f.rate = j.value("rate", 0LL);
    f.times = j.value("times", -1);
    if (f.status != 0 && (f.status < 100 || f.status > 599)) throw std::runtime_error("status out of range");
    if (f.delay_ms < 0 || f.delay_ms > 600000 || f.rate < 0)
      throw std::runtime_error("delay or rate out of range");
    if (f.times == 0 || f.times < -1) throw std::runtime_error("times must be a positive count");
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces any earlier rule for the path whole, including its remaining count.
    faults_[path] = f;
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

void Faults::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

std::optional<Fault> Faults::take(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = faults_.find(path);
  if (it == faults_.end()) return std::nullopt;
  Fault f = it->second;
  // With times 2 the first call leaves 1 and the second reaches 0 and erases the rule. The copy
  // was made before, so it survives the erase; -1 skips the countdown.
  if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
  return f;
}

const char* fault_help() {
  return "fault injection (only with --faults; the Host header must name the address listened on):\n"
         "  POST   /_faults  {\"path\": PATH, KIND: VALUE, ..., \"times\": N}  (Content-Type: "
         "application/json)\n"
         "  DELETE /_faults  clears every fault\n"
         "  the kinds, and the paths that carry them out:\n"
         "    \"status\": N       answer with status N instead             every path\n"
         "    \"delay_ms\": N     wait N ms before answering               every path\n"
         "    \"bad_json\": true  answer with a body that is not JSON      /api/ip\n"
         "    \"truncate\": N     send only N body bytes, then close       /bundles/*\n"
         "    \"rate\": N         send the body at N bytes a second        /bundles/*\n"
         "    \"times\": N        apply to the next N requests only (default: until cleared)\n";
}

}  // namespace services
