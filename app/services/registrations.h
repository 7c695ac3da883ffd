#pragma once
// The registrations the server has accepted, in its own SQLite file.
#include <sqlite3.h>

#include <mutex>
#include <string>

namespace services {

class Registrations {
 public:
  // Opens or creates the file; throws std::runtime_error when it cannot.
  explicit Registrations(const std::string& file);
  ~Registrations();
  Registrations(const Registrations&) = delete;
  Registrations& operator=(const Registrations&) = delete;

  bool record(const std::string& package, const std::string& reg_id, const std::string& country,
              const std::string& remote);
  long long count();

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace services
