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

namespace prefs {

// The race results table. Its version is the file's user_version: 0 while the file has no
// results table, then the version of the table's layout. A file with a newer version than this
// code knows is left as it is. Never change a version's statement: add a version.
inline constexpr int kResultsVersion = 1;
inline constexpr char kResultsTable[] = "race_results";
// STRICT makes SQLite itself refuse a value of the wrong type.
inline constexpr char kCreateResultsSql[] =
    "CREATE TABLE race_results(id INTEGER PRIMARY KEY, scene TEXT NOT NULL, level INTEGER NOT NULL, "
    "place INTEGER NOT NULL, seconds REAL NOT NULL, best_lap REAL, coins INTEGER NOT NULL) STRICT";
inline constexpr char kInsertResultSql[] =
    "INSERT INTO race_results(scene, level, place, seconds, best_lap, coins) VALUES(?1, ?2, ?3, ?4, ?5, ?6)";
inline constexpr char kUpdateCoinsSql[] = "UPDATE race_results SET coins = ?2 WHERE id = ?1";
inline constexpr char kSelectResultsSql[] =
    "SELECT id, scene, level, place, seconds, best_lap, coins FROM race_results ORDER BY id";

}  // namespace prefs
