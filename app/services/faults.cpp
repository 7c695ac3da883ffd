#include "app/services/faults.h"

namespace services {

bool Faults::add(const nlohmann::json& j, std::string* error) {
  try {
    if (!j.is_object()) throw std::runtime_error("a fault is a JSON object");
    Fault f;
    std::string path = j.at("path").get<std::string>();
    if (path.empty() || path[0] != '/') throw std::runtime_error("path must begin with /");
    f.status = j.value("status", 0);
    f.delay_ms = j.value("delay_ms", 0);
    f.truncate = j.value("truncate", -1LL);
    f.bad_json = j.value("bad_json", false);
    f.rate = j.value("rate", 0LL);
    f.times = j.value("times", -1);
    if (f.status != 0 && (f.status < 100 || f.status > 599)) throw std::runtime_error("status out of range");
    if (f.delay_ms < 0 || f.delay_ms > 600000 || f.rate < 0)
      throw std::runtime_error("delay or rate out of range");
    std::lock_guard<std::mutex> lock(mutex_);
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
  if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
  return f;
}

}  // namespace services
