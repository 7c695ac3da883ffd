/*
 * Writes each change to SQLite first and then to the inherited in-memory values, which answer
 * reads. put and erase bind their arguments to a prepared statement and hand it to commit, which
 * steps it, resets it for the next use and logs a failure. A failed write still changes memory,
 * and its key stays in unsaved_ until a later write of that key succeeds.
 */
#include "platform/prefs/sqlite_store.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine/log.h"
#include "platform/prefs/file_format.h"
#include "platform/prefs/log_text.h"
#include "platform/prefs/results_table.h"

namespace prefs {

namespace {

// Floats compare by bits so that 0.0 and -0.0 differ and a NaN equals itself.
bool same_value(const Value& a, const Value& b) {
  // A change of kind counts as a change: int 1 and float 1.0f differ here. The check also keeps
  // std::get below from throwing.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may hold a null pointer, which SQLite would bind as NULL rather than "".
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// std::visit picks the overload for the value's kind. Parameter 1 is the key, bound by the caller;
// the kind goes into 2 and the value into 3, so loading can check one against the other.
struct ValueBinder {
  sqlite3_stmt* statement;
  int bind_kind(Kind kind) const { return sqlite3_bind_int(statement, 2, static_cast<int>(kind)); }
  int operator()(int value) const {
    int rc = bind_kind(Kind::kInt);
    return rc != SQLITE_OK ? rc : sqlite3_bind_int(statement, 3, value);
  }
  int operator()(float value) const {
    int rc = bind_kind(Kind::kFloat);
    if (rc != SQLITE_OK) return rc;
    // SQLite turns a NaN into NULL anyway; binding NULL says so, and loading maps it back.
    if (std::isnan(value)) return sqlite3_bind_null(statement, 3);
    return sqlite3_bind_double(statement, 3, static_cast<double>(value));
  }
  int operator()(const std::string& value) const {
    int rc = bind_kind(Kind::kString);
    return rc != SQLITE_OK ? rc : bind_text(statement, 3, value);
  }
};

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, OpenedFile opened)
    : MemoryStore(std::move(opened.values)),
      file_(std::move(file)),
      db_(std::move(opened.db)),
      upsert_(std::move(opened.upsert)),
      remove_(std::move(opened.remove)),
      results_(open_results_table(db_.get(), file_)) {}

void SqliteStore::put(std::string_view key, Value value) {
  const Value* old = lookup(key);
  // If saving 5 over 3 failed, memory holds 5 and the file 3. Setting 5 again looks unchanged, and
  // only the unsaved_ test sends it to the file.
  if (old && same_value(*old, value) && !unsaved_.contains(key)) return;
  sqlite3_stmt* statement = upsert_.get();
  int rc = bind_text(statement, 1, key);
  if (rc == SQLITE_OK) rc = std::visit(ValueBinder{statement}, value);
  commit(statement, rc, key, "could not save");
  // Moved only after the commit, because a bound string is still read from value's own buffer
  // while the statement steps.
  MemoryStore::put(key, std::move(value));
}

void SqliteStore::erase(std::string_view key) {
  // After a failed delete the key is gone from memory but its row is still in the file, so a
  // repeated delete must go through.
  if (!lookup(key) && !unsaved_.contains(key)) return;
  sqlite3_stmt* statement = remove_.get();
  commit(statement, bind_text(statement, 1, key), key, "could not delete");
  MemoryStore::erase(key);
}

void SqliteStore::commit(sqlite3_stmt* statement, int bind_rc, std::string_view key,
                         std::string_view failure) {
  // A failed bind skips the step, so a partly bound statement never runs.
  int rc = bind_rc == SQLITE_OK ? sqlite3_step(statement) : bind_rc;
  std::string message;
  // The text is copied before the reset, as later calls on the connection may replace it.
  if (rc != SQLITE_DONE) message = bind_rc == SQLITE_OK ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
  sqlite3_reset(statement);
  // The key binding points into the caller's memory, which is gone once this returns.
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    return;
  }
  unsaved_.emplace(key);
  std::string line(failure);
  line.append(" ").append(quoted_key(key)).append(" in store file ").append(file_.string());
  line.append(" (").append(message).append("); the change holds for this session only");
  engine::log_error(line, "prefs");
}

}  // namespace prefs
