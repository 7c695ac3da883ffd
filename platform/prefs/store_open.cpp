/*
 * Chooses the store to hand out from the state that open_store_file reports. Only a ready file
 * gets a store that writes to disk; the other outcomes log a line and end in a memory store. A
 * damaged file is moved aside and the opening tried once more, so the loop runs at most twice.
 */
#include <string>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/move_aside.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/prefs/store.h"
#include "platform/prefs/store_file.h"

namespace prefs {

namespace fs = std::filesystem;

namespace {

constexpr char kInMemory[] = "; keeping preferences in memory for this session";

void fail(const std::string& line) {
  engine::log_error(line, "prefs");
}

}  // namespace

// Never throws and never returns null: the game runs on, in memory if need be, whatever the
// disk or the file is like.
std::unique_ptr<Store> Store::open(const fs::path& file) {
  const std::string name = file.string();
  // A bare file name has no parent folder to create. A folder that already exists is not an error.
  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      fail("cannot create folder " + file.parent_path().string() + " for store file " + name + " (" +
           ec.message() + ")" + kInMemory);
      return in_memory();
    }
  }
  bool moved = false;
  while (true) {
    OpenedFile opened = open_store_file(file);
    switch (opened.state) {
      case FileState::kReady:
        return std::make_unique<SqliteStore>(file, std::move(opened));
      case FileState::kReadOnly:
        fail("store file " + name + " cannot be written (" + opened.reason +
             "); changes made this session will not be saved");
        // The values were loaded before writing was ruled out, so they remain readable for the
        // session.
        return std::make_unique<MemoryStore>(std::move(opened.values));
      case FileState::kUnavailable:
        // The file stays where it is, since a lock or a lack of memory says nothing against its
        // contents.
        fail("cannot use store file " + name + " (" + opened.reason + ")" + kInMemory);
        return in_memory();
      case FileState::kDamaged:
        // Leaves only the switch; the code below it deals with the damaged file.
        break;
    }
    if (moved) {
      fail("new store file " + name + " is unusable too (" + opened.reason + ")" + kInMemory);
      return in_memory();
    }
    std::string error;
    std::optional<fs::path> aside = move_aside(file, &error);
    // With the damaged file still in place, another pass would only meet it again, so this ends
    // the attempt.
    if (!aside) {
      fail("store file " + name + " is unreadable or corrupt (" + opened.reason +
           ") and cannot be moved aside (" + error + ")" + kInMemory);
      return in_memory();
    }
    fail("store file " + name + " is unreadable or corrupt (" + opened.reason + "); moved aside to " +
         aside->string() + " and starting empty");
    moved = true;
  }
}

}  // namespace prefs
