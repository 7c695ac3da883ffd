/*
 * Appends registrations to one SQLite table and counts them. The constructor opens the connection
 * and makes sure the table exists, so an object that exists is ready for use. record() and count()
 * share that connection and hold the same mutex for their whole run. Only construction throws a
 * database error; afterwards failures come back as false from record() and -1 from count().
 */
#include "app/services/registrations.h"

#include <ctime>
#include <stdexcept>

namespace services {

Registrations::Registrations(const std::string& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it has to be closed. The
    // destructor does not run for a constructor that throws, so each failure path copies the
    // message and then closes the handle itself.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + file + ": " + why);
  }
  sqlite3_busy_timeout(db_, 2000);
  const char* schema =
      "CREATE TABLE IF NOT EXISTS registrations ("
      " id INTEGER PRIMARY KEY, package TEXT NOT NULL, reg_id TEXT NOT NULL, country TEXT NOT NULL,"
      " remote TEXT NOT NULL, received_at INTEGER NOT NULL)";
  char* err = nullptr;
  if (sqlite3_exec(db_, schema, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : "unknown error";
    sqlite3_free(err);
    sqlite3_close(db_);
    throw std::runtime_error("cannot prepare " + file + ": " + why);
  }
}

Registrations::~Registrations() {
  sqlite3_close(db_);
}

// Nothing makes a registration unique: sending the same one twice leaves two rows.
bool Registrations::record(const std::string& package, const std::string& reg_id, const std::string& country,
                           const std::string& remote) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* st = nullptr;
  // Values are bound, never spliced into the statement.
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO registrations (package, reg_id, country, remote, received_at)"
                         " VALUES (?1, ?2, ?3, ?4, ?5)",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(st, 1, package.c_str(), static_cast<int>(package.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, reg_id.c_str(), static_cast<int>(reg_id.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 3, country.c_str(), static_cast<int>(country.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 4, remote.c_str(), static_cast<int>(remote.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 5, static_cast<sqlite3_int64>(std::time(nullptr)));
  bool ok = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  return ok;
}

long long Registrations::count() {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* st = nullptr;
  long long n = -1;
  // If the prepare fails, st stays null, which sqlite3_finalize accepts, and n keeps its -1.
  if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM registrations", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

}  // namespace services
