#pragma once
// Opens a store file, checks that it holds a store this code can read, and loads every value.
#include <filesystem>
#include <string>

#include "platform/prefs/sqlite_handle.h"
#include "platform/prefs/value_map.h"

namespace prefs {

enum class FileState {
  kReady,        // db, statements and values are set
  kReadOnly,     // values are set, but the file cannot be written (reason says why)
  kDamaged,      // unreadable, corrupt or not a store: the file should be moved aside
  kUnavailable,  // the file may be fine but cannot be used now (locked, no memory, no space)
};

struct OpenedFile {
  FileState state = FileState::kUnavailable;
  std::string reason;  // why the state is not kReady, in SQLite's words where it has some
  Db db;
  Statement upsert;
  Statement remove;
  ValueMap values;
};

OpenedFile open_store_file(const std::filesystem::path& file);

}  // namespace prefs
