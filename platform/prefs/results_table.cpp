/*
 * Loads the race results table over an open SQLite connection and returns an object that writes
 * changes back through it. Opener first looks at the file's version and schema, then reads the
 * rows, renames a damaged table and creates a fresh one, or gives up and returns an in-memory
 * history. The rows and two prepared statements pass to SqliteResults, which runs one statement
 * per insert or coin update. The connection is borrowed, so it must stay open while the returned
 * object is in use.
 */
#include "platform/prefs/results_table.h"

#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "platform/prefs/file_format.h"
#include "platform/prefs/log_text.h"

namespace prefs {

namespace fs = std::filesystem;

namespace {

constexpr char kInMemory[] = "; this session's race results are kept in memory";

std::string column_text(sqlite3_stmt* row, int column) {
  const unsigned char* text = sqlite3_column_text(row, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

std::optional<int> int_column(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
  // Read as 64 bits first: sqlite3_column_int would cut 4294967297 down to 1 and hide that it does
  // not fit.
  std::int64_t v = sqlite3_column_int64(row, column);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<double> seconds_column(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_FLOAT) return std::nullopt;
  double v = sqlite3_column_double(row, column);
  if (!std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

class SqliteResults final : public Results {
 public:
  SqliteResults(sqlite3* db, fs::path file, std::vector<RaceResult> rows, Statement insert, Statement update)
      : Results(std::move(rows)),
        db_(db),
        file_(std::move(file)),
        insert_(std::move(insert)),
        update_(std::move(update)) {}

 protected:
  std::int64_t insert(const RaceResult& r) override {
    sqlite3_stmt* s = insert_.get();
    // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so r.scene must stay
    // unchanged until step clears the bindings. The first bind that fails skips the rest, and its
    // code goes to step in rc.
    int rc = sqlite3_bind_text64(s, 1, r.scene.c_str(), r.scene.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, r.level);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, r.place);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 4, r.seconds);
    if (rc == SQLITE_OK) rc = r.best_lap ? sqlite3_bind_double(s, 5, *r.best_lap) : sqlite3_bind_null(s, 5);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 6, r.coins);
    if (!step(s, rc, "could not save the race on " + quoted_key(r.scene))) return 0;
    // The rowid is the id column's value. SQLite keeps it per connection, so another insert on db_
    // in between would change it.
    return sqlite3_last_insert_rowid(db_);
  }

  bool update_coins(std::int64_t id, int coins) override {
    sqlite3_stmt* s = update_.get();
    int rc = sqlite3_bind_int64(s, 1, id);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, coins);
    return step(s, rc, "could not save the coins of race " + std::to_string(id));
  }

 private:
  bool step(sqlite3_stmt* s, int bind_rc, const std::string& failure) {
    int rc = bind_rc == SQLITE_OK ? sqlite3_step(s) : bind_rc;
    std::string message;
    // The text is copied before the reset below, since later calls on the connection can replace
    // it. After a failed bind the statement was not stepped, and the message comes from the code
    // alone.
    if (rc != SQLITE_DONE) message = bind_rc == SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_reset(s);
    // The scene's text is the caller's; nothing may point at it once this returns.
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE) return true;
    engine::log_error(failure + " in store file " + file_.string() + " (" + one_line(message) +
                          "); it holds for this session only",
                      "prefs");
    return false;
  }

  sqlite3* db_;
  fs::path file_;
  Statement insert_, update_;
};

// What the file holds under the table's name.
struct Found {
  int version = 0;
  bool table = false;      // a table named race_results
  std::string other_type;  // an object of another kind under that name
  std::string sql;         // the table's statement
  int attached = 0;        // indexes and triggers of its own
};

// Meant for a single run(): file_ is a reference to the caller's path, while the SqliteResults it
// returns keeps a copy.
class Opener {
 public:
  Opener(sqlite3* db, const fs::path& file) : db_(db), file_(file) {}

  std::unique_ptr<Results> run() {
    Found found;
    if (!inspect(&found)) return unusable("cannot read it (" + error_ + ")");
    // The cases that must leave the file untouched return before the damage checks, which end in a
    // rename: a newer version here, then a view or other object under the table's name.
    if (found.version > kResultsVersion) {
      return unusable("it was made by a newer version of the game (layout " + std::to_string(found.version) +
                      ", this one knows " + std::to_string(kResultsVersion) + ") and is left as it is");
    }
    if (!found.other_type.empty()) {
      return unusable(quoted_key(kResultsTable) + " is a " + found.other_type + ", not a table");
    }
    std::vector<RaceResult> rows;
    std::string damage;
    if (found.table) {
      // create commits the table and its version together, so a table in a file with version 0 is
      // moved aside even if its shape is right.
      if (found.version != kResultsVersion) {
        damage = "the file has a results table it does not say it made";
      } else if (found.sql != kCreateResultsSql) {
        // The statements are compared byte for byte, so even different spacing in the stored SQL
        // ends here.
        damage = "the results table has the wrong shape";
      } else if (found.attached > 0) {
        damage = "the results table has indexes or triggers of its own";
      } else if (!load(&rows, &damage)) {
        // Empty damage means that SQLite failed while reading, which says nothing about the rows,
        // so the table is not renamed.
        if (damage.empty()) return unusable("cannot read it (" + error_ + ")");
      }
      if (!damage.empty()) {
        std::string aside;
        if (!move_aside(&aside)) {
          return unusable("it is damaged (" + damage + ") and cannot be moved aside (" + error_ + ")");
        }
        engine::log_error("race results table in store file " + file_.string() + " is damaged (" + damage +
                              "); moved aside to table " + aside + " and starting empty",
                          "prefs");
        // load may have added rows before it met the bad one; they stay in the renamed table only.
        rows.clear();
      }
    } else if (found.version == kResultsVersion) {
      engine::log_error("race results table in store file " + file_.string() + " is missing; starting empty",
                        "prefs");
    }
    // Reached with no table or with one just renamed. If creating fails after the rename, the next
    // open finds no table and tries again.
    if ((!found.table || !damage.empty()) && !create()) {
      return unusable("cannot create it (" + error_ + ")");
    }
    Statement insert, update;
    if (!prepare(kInsertResultSql, &insert) || !prepare(kUpdateCoinsSql, &update)) {
      return unusable("cannot prepare its writes (" + error_ + ")");
    }
    return std::make_unique<SqliteResults>(db_, file_, std::move(rows), std::move(insert), std::move(update));
  }

 private:
  std::unique_ptr<Results> unusable(const std::string& why) {
    engine::log_error("race results table in store file " + file_.string() + ": " + why + kInMemory, "prefs");
    return results_in_memory();
  }

  // Runs sql to its end, passing each row to on_row. A callback that returns false stops the run
  // without touching error_; load relies on this to tell a bad row from a failed read.
  bool query(const char* sql, const std::function<bool(sqlite3_stmt*)>& on_row = {}) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return failed(rc);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      if (on_row && !on_row(raw)) return false;
    }
    return rc == SQLITE_DONE || failed(rc);
  }

  bool failed(int /*rc*/) {
    // Must run before another call on db_, which could overwrite the message.
    error_ = one_line(sqlite3_errmsg(db_));
    return false;
  }

  bool inspect(Found* found) {
    if (!query("PRAGMA user_version", [&](sqlite3_stmt* row) {
          found->version = sqlite3_column_int(row, 0);
          return true;
        })) {
      return false;
    }
    // The third column is 1 for an object that bears the name and 0 for one merely attached to it,
    // so an index on the table raises attached. NOCASE follows SQLite's own name comparison: a
    // table called RACE_RESULTS would also block the create.
    return query(
        "SELECT type, sql, name = 'race_results' COLLATE NOCASE FROM sqlite_schema WHERE name = "
        "'race_results' COLLATE NOCASE OR tbl_name = 'race_results' COLLATE NOCASE",
        [&](sqlite3_stmt* row) {
          std::string type = column_text(row, 0);
          if (!sqlite3_column_int(row, 2)) {
            ++found->attached;
          } else if (type == "table") {
            found->table = true;
            found->sql = column_text(row, 1);
          } else {
            found->other_type = type;
          }
          return true;
        });
  }

  // False with *damage set for a row that does not fit; false alone when the read failed.
  bool load(std::vector<RaceResult>* rows, std::string* damage) {
    return query(kSelectResultsSql, [&](sqlite3_stmt* row) {
      RaceResult r;
      r.id = sqlite3_column_int64(row, 0);
      std::optional<int> level = int_column(row, 2), place = int_column(row, 3), coins = int_column(row, 6);
      std::optional<double> seconds = seconds_column(row, 4);
      // NULL is a valid best lap, for a race that saw none. A stored lap must be above zero,
      // though seconds may be 0.
      bool lap_ok = sqlite3_column_type(row, 5) == SQLITE_NULL;
      if (!lap_ok) {
        std::optional<double> lap = seconds_column(row, 5);
        lap_ok = lap && *lap > 0;
        r.best_lap = lap;
      }
      // Ids must be positive because Results::set_coins takes zero and below as session-only and
      // would not write their coins to the file.
      if (sqlite3_column_type(row, 1) != SQLITE_TEXT || !level || !place || *place < 0 || !coins ||
          !seconds || !lap_ok || r.id <= 0) {
        *damage = "race " + std::to_string(r.id) + " does not fit the table";
        return false;
      }
      r.scene = column_text(row, 1);
      r.level = *level;
      r.place = *place;
      r.seconds = *seconds;
      r.coins = *coins;
      rows->push_back(std::move(r));
      return true;
    });
  }

  // Renames the table to an unused name beside it, so that the player keeps its rows.
  bool move_aside(std::string* aside) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    // Tries the plain stamped name, then the suffixes _1 to _99, so a second rename within the
    // same second still finds a free name.
    for (int n = 0; n < 100; ++n) {
      std::string name =
          std::string(kResultsTable) + "_damaged_" + stamp + (n ? "_" + std::to_string(n) : "");
      bool taken = false;
      std::string probe = "SELECT 1 FROM sqlite_schema WHERE name = '" + name + "' COLLATE NOCASE";
      if (!query(probe.c_str(), [&](sqlite3_stmt*) {
            taken = true;
            return true;
          })) {
        return false;
      }
      if (taken) continue;
      if (!query(("ALTER TABLE race_results RENAME TO \"" + name + "\"").c_str())) return false;
      *aside = name;
      return true;
    }
    error_ = "every name tried is taken";
    return false;
  }

  // The table and its version in one transaction, so that a file never has one without the other.
  bool create() {
    if (!query("BEGIN IMMEDIATE")) return false;
    if (query(kCreateResultsSql) &&
        query(("PRAGMA user_version = " + std::to_string(kResultsVersion)).c_str()) && query("COMMIT")) {
      return true;
    }
    // A failing ROLLBACK would overwrite error_, so the first cause is kept and restored for run
    // to report.
    const std::string error = error_;
    query("ROLLBACK");
    error_ = error;
    return false;
  }

  bool prepare(const char* sql, Statement* out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out->reset(raw);
    return rc == SQLITE_OK || failed(rc);
  }

  sqlite3* db_;
  const fs::path& file_;
  std::string error_;
};

}  // namespace

std::unique_ptr<Results> open_results_table(sqlite3* db, const fs::path& file) {
  return Opener(db, file).run();
}

}  // namespace prefs
