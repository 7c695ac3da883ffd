#pragma once
// The layout of a store file. The checks made on open and the statements that write share
// these, so that any file this code writes passes this code's checks.
namespace prefs {

// Stored in the kind column. The numbers are part of the file format: never renumber them.
enum class Kind : int { kInt = 1, kFloat = 2, kString = 3 };

// WITHOUT ROWID keeps each key in one b-tree, so a committed write changes one page, not two.
inline constexpr char kCreateTableSql[] =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID";
inline constexpr char kUpsertSql[] =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
inline constexpr char kDeleteSql[] = "DELETE FROM prefs WHERE key = ?1";
inline constexpr char kSelectAllSql[] = "SELECT key, kind, value FROM prefs";

}  // namespace prefs
