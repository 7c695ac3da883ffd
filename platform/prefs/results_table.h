#pragma once
// The race results table in an open store file, on the store's own connection: the file is
// locked to that one connection. Each row is its own committed transaction, as each preference
// write is, in the same write-ahead log with the same syncs.
#include <filesystem>
#include <memory>

#include "platform/prefs/results.h"
#include "platform/prefs/sqlite_handle.h"

namespace prefs {

// Checks the table (creating it in a file that has none), loads its rows and prepares the
// writes. Never null: a table this build cannot use is handled as the store handles its file,
// with a log line naming the file: a damaged one is renamed aside within the file and a new one
// started, and one that cannot be used now, or was made by a newer build, is left alone while
// this session's results stay in memory.
std::unique_ptr<Results> open_results_table(sqlite3* db, const std::filesystem::path& file);

}  // namespace prefs
