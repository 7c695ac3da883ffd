// The race results table in the store file: rows kept across sessions, the best of a level, a
// store file from before the table, and tables this build cannot use.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/results.h"
#include "platform/prefs/store.h"
#include "tests/prefs/prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using prefs::RaceResult;
using prefs::Store;
using prefs_test::prefs_lines;
using prefs_test::run_sql;
using prefs_test::TempDir;

// One value of a query with a plain connection, as text ("" for none).
std::string sql_value(const fs::path& file, const std::string& sql) {
  // Reads only the first column of the first row. A failed open, a bad query, no row and a NULL
  // all give "", so a caller that expects text cannot mistake an error for success.
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
        sqlite3_column_text(s, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // The text belongs to the statement and is copied into out before this. Finalizing a null
    // statement does nothing, so a failed prepare may come here too, and it must precede the
    // close, which refuses while statements are open.
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

// Builds a row without setting its id, which add() hands out. Place 0 stands for no place given,
// and an empty lap for no lap time.
RaceResult race(std::string scene, int level, int place, double seconds, std::optional<double> lap,
                int coins) {
  RaceResult r;
  r.scene = std::move(scene);
  r.level = level;
  r.place = place;
  r.seconds = seconds;
  r.best_lap = lap;
  r.coins = coins;
  return r;
}

// Gives each test its own scratch folder and store file, plus two steps most of them share:
// leaving a file with one race behind, and opening it again with a clean log.
class RaceResults : public testing::Test {
 protected:
  // The log is shared by the whole process, so lines from earlier tests have to go first.
  RaceResults() { engine::log().clear(); }
  fs::path file() const { return dir / "prefs.db"; }
  // A store file with one race in its table, closed again.
  void one_race() {
    // The store is a local, so the file is closed on return and run_sql can then change it.
    auto store = Store::open(file());
    // A preference beside the race, so that tests can see whether trouble with the table harms the
    // rest of the file.
    store->set_int("coin", 700);
    store->race_results()->add(race("London", 0, 2, 115.0, 41.5, 0));
  }
  std::unique_ptr<Store> reopen() {
    // Cleared before opening, so prefs_lines() afterwards holds only what this opening and later
    // calls wrote.
    engine::log().clear();
    return Store::open(file());
  }

  TempDir dir;
};

TEST_F(RaceResults, EachRaceIsKeptAcrossSessionsWithTheCoinsItPaidLater) {
  {
    auto store = Store::open(file());
    prefs::Results* results = store->race_results();
    ASSERT_NE(results, nullptr);
    std::int64_t a = results->add(race("London", 0, 1, 115.02, 40.25, 0));
    results->add(race("Chapter1", 3, 0, 90, std::nullopt, 0));
    results->set_coins(a, 500);
    // The second call replaces the first: the row reads 1500 after reopening, not 2000.
    results->set_coins(a, 1500);
    EXPECT_EQ(results->all().size(), 2u);
  }
  auto store = reopen();
  const auto& rows = store->race_results()->all();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].scene, "London");
  EXPECT_EQ(rows[0].level, 0);
  EXPECT_EQ(rows[0].place, 1);
  // Compared exactly, because SQLite keeps a REAL as the same 8-byte double.
  EXPECT_EQ(rows[0].seconds, 115.02);
  EXPECT_EQ(rows[0].best_lap, 40.25);
  EXPECT_EQ(rows[0].coins, 1500);
  EXPECT_EQ(rows[1].scene, "Chapter1");
  EXPECT_EQ(rows[1].place, 0);
  EXPECT_FALSE(rows[1].best_lap.has_value());
  EXPECT_LT(rows[0].id, rows[1].id);
  // The [0] is evaluated only when the check fails, and then there is at least one line to show.
  EXPECT_TRUE(prefs_lines().empty()) << prefs_lines()[0];
  // Closes the store before a separate connection reads the file.
  store.reset();
  EXPECT_EQ(sql_value(file(), "PRAGMA user_version"), "1");
}

TEST(RaceResultsBest, TakesTheBestPlaceThatWasGivenAndTheFastestLapOfTheLevel) {
  auto results = prefs::results_in_memory();
  // A level without races gives a count of zero rather than an error.
  EXPECT_EQ(results->best("London", 0).races, 0);
  results->add(race("London", 0, 3, 115, 44.0, 0));
  results->add(race("London", 0, 2, 115, std::nullopt, 0));
  results->add(race("London", 0, 0, 115, 41.5, 0));   // no place given: not the best place
  results->add(race("London", 1, 1, 75, 30.0, 500));  // another level
  results->add(race("Shanghai", 0, 1, 75, 20.0, 500));
  // Of the places 3, 2 and 0 the best is 2, as 0 is skipped; of the laps 44, none and 41.5 it is
  // 41.5. All three races count, even those lacking a place or a lap. The better rows of the other
  // level and the other scene must not leak in.
  prefs::LevelBest best = results->best("London", 0);
  EXPECT_EQ(best.races, 3);
  EXPECT_EQ(best.place, 2);
  EXPECT_EQ(best.best_lap, 41.5);
  prefs::LevelBest solo = prefs::results_in_memory()->best("London", 2);
  EXPECT_EQ(solo.place, 0);
  EXPECT_FALSE(solo.best_lap.has_value());
}

TEST_F(RaceResults, AStoreFileFromBeforeTheTableGetsOneAndKeepsItsValues) {
  // A file with preferences only. Its user_version is still SQLite's default of 0, so it claims no
  // results table, and adding one is no cause for a log line.
  run_sql(file(),
          "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
          "INSERT INTO prefs VALUES('coin', 1, 900);");
  auto store = reopen();
  EXPECT_EQ(store->get_int("coin"), 900);
  ASSERT_NE(store->race_results(), nullptr);
  EXPECT_TRUE(store->race_results()->all().empty());
  store->race_results()->add(race("London", 0, 1, 115, std::nullopt, 500));
  store.reset();
  EXPECT_EQ(reopen()->race_results()->all().size(), 1u);
  EXPECT_TRUE(prefs_lines().empty()) << prefs_lines()[0];
}

// A table this build cannot read is moved aside within the file and a new one started, as a
// damaged store file is moved aside; its rows stay in the renamed table.
TEST_F(RaceResults, ADamagedTableIsMovedAsideAndANewOneStarted) {
  struct Case {
    const char* what;
    const char* sql;
    const char* reason;
  };
  // Each statement spoils the file that one_race() left, whose single row has id 1; that is the
  // "race 1" in the second reason.
  const Case cases[] = {
      {"another shape",
       "DROP TABLE race_results; CREATE TABLE race_results(id INTEGER PRIMARY KEY, scene TEXT); INSERT INTO "
       "race_results(scene) VALUES('London');",
       "the results table has the wrong shape"},
      {"a row that does not fit", "UPDATE race_results SET place = -1;", "race 1 does not fit the table"},
      {"an index of its own", "CREATE INDEX by_scene ON race_results(scene);",
       "the results table has indexes or triggers of its own"},
      {"a table the file does not say it made", "PRAGMA user_version = 0;",
       "the file has a results table it does not say it made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from a new file, or the damage and the table moved aside in the case before
    // would remain. Removing a file that is not there yet is no error.
    fs::remove(file());
    one_race();
    run_sql(file(), c.sql);
    auto store = reopen();
    // Only the table is replaced; the preferences in the same file are still read.
    EXPECT_EQ(store->get_int("coin"), 700);
    ASSERT_NE(store->race_results(), nullptr);
    EXPECT_TRUE(store->race_results()->all().empty());
    std::vector<std::string> lines = prefs_lines();
    ASSERT_EQ(lines.size(), 1u);
    // The end of the new table's name is not fixed, so the line is checked by its start and its
    // end, leaving the middle open.
    const std::string start = "race results table in store file " + file().string() + " is damaged (" +
                              c.reason + "); moved aside to table race_results_damaged_";
    EXPECT_TRUE(lines[0].starts_with(start)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" and starting empty")) << lines[0];
    store->race_results()->add(race("Shanghai", 1, 1, 75, std::nullopt, 500));
    store.reset();
    // The new table is the file's own now; the old rows are kept beside it.
    auto again = reopen();
    ASSERT_EQ(again->race_results()->all().size(), 1u);
    EXPECT_EQ(again->race_results()->all()[0].scene, "Shanghai");
    // The second opening logs nothing, so the replacement is accepted as a normal table and not
    // moved aside again.
    EXPECT_TRUE(prefs_lines().empty()) << prefs_lines()[0];
    again.reset();
    // The name is looked up in the schema because the test cannot predict it; it is then quoted as
    // an identifier in the next query.
    const std::string aside = sql_value(
        file(), "SELECT name FROM sqlite_schema WHERE type = 'table' AND name LIKE 'race_results_damaged_%'");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(sql_value(file(), "SELECT scene FROM \"" + aside + "\""), "London");
  }
}

// A table that cannot be used now, or that a newer build made, is left as it is; the session's
// races are kept in memory and the preferences are saved as ever.
TEST_F(RaceResults, ATableThisBuildMustNotTouchIsLeftAsItIs) {
  struct Case {
    const char* what;
    const char* sql;
    const char* reason;
  };
  // The first case keeps the table but raises the version to 2, above the 1 this build writes. The
  // second keeps the version but puts a view under the table's name.
  const Case cases[] = {
      {"made by a newer build", "PRAGMA user_version = 2;",
       "it was made by a newer version of the game (layout 2, this one knows 1) and is left as it is"},
      {"a view in its place", "DROP TABLE race_results; CREATE VIEW race_results AS SELECT 1;",
       "\"race_results\" is a view, not a table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file());
    one_race();
    run_sql(file(), c.sql);
    // Taken before the store opens the file, to show at the end that opening and saving left the
    // version alone.
    const std::string version = sql_value(file(), "PRAGMA user_version");
    {
      auto store = reopen();
      ASSERT_NE(store->race_results(), nullptr);
      EXPECT_TRUE(store->race_results()->all().empty());
      std::vector<std::string> lines = prefs_lines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], "race results table in store file " + file().string() + ": " + c.reason +
                              "; this session's race results are kept in memory");
      store->race_results()->add(race("Shanghai", 1, 1, 75, std::nullopt, 500));
      // The race is held for this session although the file's table is not used.
      EXPECT_EQ(store->race_results()->all().size(), 1u);
      // Written in the same session, to show that preferences still reach the file when results
      // cannot.
      store->set_int("coin", 800);
    }
    auto again = reopen();
    EXPECT_EQ(again->get_int("coin"), 800);
    again.reset();
    EXPECT_EQ(sql_value(file(), "PRAGMA user_version"), version);
    if (std::string(c.what) == "made by a newer build") {
      // Still the one race from one_race(): the Shanghai race stayed in memory. The view case is
      // left out because its table was dropped.
      EXPECT_EQ(sql_value(file(), "SELECT count(*) FROM race_results"), "1");
    }
  }
}

TEST_F(RaceResults, AMissingTableOfAVersionedFileIsStartedAgain) {
  one_race();
  // The version stays 1, so the file claims a table it lacks. That is why this start is logged,
  // while a file from before the table gets one silently.
  run_sql(file(), "DROP TABLE race_results;");
  auto store = reopen();
  EXPECT_EQ(prefs_lines(), std::vector<std::string>{"race results table in store file " + file().string() +
                                                    " is missing; starting empty"});
  store->race_results()->add(race("Shanghai", 1, 1, 75, std::nullopt, 500));
  store.reset();
  // The new table is in the file, not in memory, so the race is found after reopening.
  EXPECT_EQ(reopen()->race_results()->all().size(), 1u);
}

TEST(RaceResultsWithoutAFile, AStoreInMemoryHasNoTableAndTheProcessKeepsResultsInMemory) {
  EXPECT_EQ(Store::in_memory()->race_results(), nullptr);
  prefs::Results& fallback = prefs::results();
  // This object is shared by the whole process and may already hold races, so the test compares
  // with the count before and not with 1.
  const std::size_t before = fallback.all().size();
  fallback.add(race("London", 0, 1, 115, std::nullopt, 500));
  EXPECT_EQ(prefs::results().all().size(), before + 1);
  auto mine = prefs::results_in_memory();
  // Only a raw pointer is passed and the test keeps ownership, so it has to be uninstalled before
  // mine goes out of scope.
  prefs::install_results(mine.get());
  EXPECT_EQ(&prefs::results(), mine.get());
  prefs::install_results(nullptr);
  // Installing null brings back the same fallback object, not a new one, so its earlier races are
  // still there.
  EXPECT_EQ(&prefs::results(), &fallback);
}

}  // namespace
