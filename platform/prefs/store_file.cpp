#include "platform/prefs/store_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/prefs/file_format.h"
#include "platform/prefs/log_text.h"

namespace prefs {

namespace fs = std::filesystem;

namespace {

// Each commit writes one page plus a 24-byte header to the write-ahead log. With 1 KiB pages a
// frame mostly stays within one 4 KiB filesystem block; a 4 KiB page always spans two, and the
// sync writes both (about 7% slower per commit where measured).
constexpr int kPageSize = 1024;

// A checkpoint copies the log into the file and lets the log be rewritten from its start; it
// costs about three syncs, so it should be rare, but the log file should stay small too.
constexpr int kWalAutocheckpointPages = 256;

// Whether a failure happened while reading what the file holds, which means the file is bad,
// or while preparing it for writing, which may be the disk's or the folder's fault.
enum class Phase { kReading, kSettingUp };

// Errors that say nothing about the file: moving it aside for those would throw a good store away.
bool is_transient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

bool says_corrupt(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

std::string column_text(sqlite3_stmt* row, int column) {
  const unsigned char* text = sqlite3_column_text(row, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

class Opener {
 public:
  explicit Opener(const fs::path& file) : file_(file) {}

  OpenedFile run() {
    // Everything that only reads comes first: a file that turns out to be damaged is moved
    // aside exactly as it was found.
    if (!open_connection() || !check_integrity() || !check_schema() || !load() || (!new_ && !prepare())) {
      return failed();
    }
    if (read_only_) return without_writing("it is read-only");
    if (!set_up() || (new_ && !prepare())) {
      // The values are read and sound; only writing is impossible, so the game can still use them.
      return result_.state == FileState::kUnavailable ? without_writing(result_.reason) : failed();
    }
    sqlite3_db_config(db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result_.state = FileState::kReady;
    return std::move(result_);
  }

 private:
  sqlite3* db() const { return result_.db.get(); }

  OpenedFile failed() {
    result_.values.clear();
    return without_writing(result_.reason, result_.state);
  }

  OpenedFile without_writing(std::string reason, FileState state = FileState::kReadOnly) {
    result_.upsert.reset();
    result_.remove.reset();
    result_.db.reset();
    result_.state = state;
    result_.reason = std::move(reason);
    return std::move(result_);
  }

  bool fail(FileState state, std::string_view reason) {
    result_.state = state;
    result_.reason = one_line(reason);
    return false;
  }

  bool fail_sqlite(int rc, Phase phase) {
    std::string message = db() ? sqlite3_errmsg(db()) : sqlite3_errstr(rc);
    if (is_transient(rc)) return fail(FileState::kUnavailable, std::move(message));
    if (phase == Phase::kReading || says_corrupt(rc)) return fail(FileState::kDamaged, std::move(message));
    return fail(FileState::kUnavailable, std::move(message));
  }

  // Runs one statement; on_row sees each row and returns false, after calling fail(), to stop.
  bool query(const char* sql, Phase phase, const std::function<bool(sqlite3_stmt*)>& on_row = {}) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db(), sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return fail_sqlite(rc, phase);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      if (on_row && !on_row(raw)) return false;
    }
    return rc == SQLITE_DONE || fail_sqlite(rc, phase);
  }

  bool query_text(const char* sql, Phase phase, std::string* out) {
    return query(sql, phase, [out](sqlite3_stmt* row) {
      *out = column_text(row, 0);
      return true;
    });
  }

  bool open_connection() {
    std::error_code ec;
    fs::file_status status = fs::status(file_, ec);
    const bool exists = fs::exists(status);
    // SQLite would block opening a FIFO and cannot open a folder; neither is a store.
    if (exists && !fs::is_regular_file(status)) {
      return fail(FileState::kDamaged,
                  fs::is_directory(status) ? "a folder is in its place" : "it is not a regular file");
    }
    // The store is the player's own: a new file is readable by its owner only, and SQLite gives
    // its log file the same mode. An existing file keeps the mode it has.
    if (!exists) {
      int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(
        file_.c_str(), &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    result_.db.reset(raw);
    if (rc != SQLITE_OK) {
      return exists ? fail_sqlite(rc, Phase::kReading) : fail(FileState::kUnavailable, sqlite3_errmsg(db()));
    }
    // The file may come from anywhere: nothing stored in it gets to run code or rewrite its schema.
    sqlite3_db_config(db(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db(), SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // Closing would otherwise copy the log into the file and delete it, changing a damaged
    // file and its log before they are moved aside. Turned back on once the file passes.
    sqlite3_db_config(db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    read_only_ = sqlite3_db_readonly(db(), "main") == 1;
    if (!query("PRAGMA cell_size_check = ON", Phase::kReading)) return false;
    // One process owns the file. Exclusive locking, set before the first read, keeps the
    // write-ahead log's index in memory: no -shm file, no shared-memory locking per commit.
    // It needs a write lock, which a read-only file refuses with an I/O error.
    return read_only_ || query("PRAGMA locking_mode = EXCLUSIVE", Phase::kReading);
  }

  bool check_integrity() {
    std::string verdict;
    if (!query_text("PRAGMA quick_check(1)", Phase::kReading, &verdict)) return false;
    return verdict == "ok" || fail(FileState::kDamaged, "quick_check: " + verdict);
  }

  // Only a table made by exactly our statement passes: a look-alike with another collation,
  // a constraint or an index of its own would make writes fail or merge keys.
  bool check_schema() {
    int objects = 0, attached = 0;
    std::optional<std::string> prefs_type, prefs_sql;
    bool read = query(
        "SELECT type, sql, name = 'prefs' COLLATE NOCASE, tbl_name = 'prefs' COLLATE NOCASE FROM "
        "sqlite_schema",
        Phase::kReading, [&](sqlite3_stmt* row) {
          ++objects;
          std::string type = column_text(row, 0);
          if (sqlite3_column_int(row, 2) && type != "trigger") {
            prefs_type = type;
            prefs_sql = column_text(row, 1);
          } else if (sqlite3_column_int(row, 3)) {
            ++attached;
          }
          return true;
        });
    if (!read) return false;
    if (objects == 0) {
      new_ = true;
      return true;
    }
    if (!prefs_type) return fail(FileState::kDamaged, "it holds other tables but no prefs table");
    if (*prefs_type != "table") {
      return fail(FileState::kDamaged, "prefs is a " + *prefs_type + ", not a table");
    }
    if (*prefs_sql != kCreateTableSql)
      return fail(FileState::kDamaged, "the prefs table has the wrong shape");
    return attached == 0 || fail(FileState::kDamaged, "the prefs table has indexes or triggers of its own");
  }

  bool set_up() {
    if (new_ && !query(("PRAGMA page_size = " + std::to_string(kPageSize)).c_str(), Phase::kSettingUp)) {
      return false;
    }
    std::string mode;
    if (!query_text("PRAGMA journal_mode = WAL", Phase::kSettingUp, &mode)) return false;
    if (lower(mode) != "wal") {
      return fail(FileState::kUnavailable, "cannot use a write-ahead log; the journal mode stays " + mode);
    }
    if (!query("PRAGMA synchronous = FULL", Phase::kSettingUp)) return false;
    std::string pages = "PRAGMA wal_autocheckpoint = " + std::to_string(kWalAutocheckpointPages);
    if (!query(pages.c_str(), Phase::kSettingUp)) return false;
    // Keeping the log file across sessions means commits rewrite blocks it already has. A new
    // log file grows with every commit, and each sync must then write its size too: the first
    // commits of every session cost about twice as much without this.
    int persist = 1;
    sqlite3_file_control(db(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    return !new_ || query(kCreateTableSql, Phase::kSettingUp);
  }

  bool prepare_one(const char* sql, Statement* out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out->reset(raw);
    // The table passed the shape check, so a statement that does not prepare means it is foreign.
    return rc == SQLITE_OK || fail_sqlite(rc, Phase::kReading);
  }

  bool prepare() {
    return prepare_one(kUpsertSql, &result_.upsert) && prepare_one(kDeleteSql, &result_.remove);
  }

  bool load() {
    if (new_) return true;
    return query(kSelectAllSql, Phase::kReading, [this](sqlite3_stmt* row) { return load_row(row); });
  }

  bool load_row(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return fail(FileState::kDamaged, "a key is not text");
    std::string key = column_text(row, 0);
    std::optional<Value> value = decode(row, key);
    if (!value) return false;
    result_.values.insert_or_assign(std::move(key), std::move(*value));
    return true;
  }

  // Returns nullopt after fail() when the row's value does not fit its kind.
  std::optional<Value> decode(sqlite3_stmt* row, const std::string& key) {
    const int type = sqlite3_column_type(row, 2);
    const std::int64_t kind =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    if (kind == static_cast<int>(Kind::kInt) && type == SQLITE_INTEGER) {
      std::int64_t v = sqlite3_column_int64(row, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        return Value(std::in_place_type<int>, static_cast<int>(v));
      }
    } else if (kind == static_cast<int>(Kind::kFloat) && type == SQLITE_NULL) {
      return Value(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
    } else if (kind == static_cast<int>(Kind::kFloat) && type == SQLITE_FLOAT) {
      // Converting a finite double beyond float's range is undefined behaviour, so check first.
      double v = sqlite3_column_double(row, 2);
      if (std::isinf(v) || std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())) {
        return Value(std::in_place_type<float>, static_cast<float>(v));
      }
    } else if (kind == static_cast<int>(Kind::kString) && type == SQLITE_TEXT) {
      return Value(std::in_place_type<std::string>, column_text(row, 2));
    } else if (kind < static_cast<int>(Kind::kInt) || kind > static_cast<int>(Kind::kString)) {
      fail(FileState::kDamaged, quoted_key(key) + " has an unknown kind");
      return std::nullopt;
    }
    fail(FileState::kDamaged, "the value of " + quoted_key(key) + " does not fit its kind");
    return std::nullopt;
  }

  const fs::path& file_;
  OpenedFile result_;
  bool read_only_ = false;
  bool new_ = false;
};

}  // namespace

OpenedFile open_store_file(const fs::path& file) {
  return Opener(file).run();
}

}  // namespace prefs
