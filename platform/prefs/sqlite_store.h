#pragma once
// The file-backed store: every value is in memory for reads, and every write is committed to
// the SQLite file before it returns.
#include <filesystem>

#include <memory>

#include "platform/prefs/memory_store.h"
#include "platform/prefs/results.h"
#include "platform/prefs/sqlite_handle.h"
#include "platform/prefs/store_file.h"

namespace prefs {

class SqliteStore final : public MemoryStore {
 public:
  SqliteStore(std::filesystem::path file, OpenedFile opened);

  Results* race_results() override { return results_.get(); }

 protected:
  void put(std::string_view key, Value value) override;
  void erase(std::string_view key) override;

 private:
  // Steps a bound write statement; a failure is logged and the key remembered as unsaved.
  void commit(sqlite3_stmt* statement, int bind_rc, std::string_view key, std::string_view failure);

  std::filesystem::path file_;
  Db db_;  // declared before the statements, which must be finalized first
  Statement upsert_;
  Statement remove_;
  // Keys whose value in the file differs from the one in memory after a failed write: a later
  // write of the same value must still reach the file.
  KeySet unsaved_;
  // On the same connection; its statements go before the connection does.
  std::unique_ptr<Results> results_;
};

}  // namespace prefs
