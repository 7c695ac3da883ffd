// Files the store cannot use: each is moved aside, intact, with one log line, and the game
// goes on with an empty store at the original path.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/store.h"
#include "tests/prefs/prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using prefs::Store;
using prefs_test::moved_aside;
using prefs_test::prefs_lines;
using prefs_test::read_file;
using prefs_test::run_sql;
using prefs_test::TempDir;
using prefs_test::write_file;

// Puts something unusable where the store file belongs, opens a store there, and checks what
// became of the old contents, what was logged and what can still be stored. One parameterized test
// runs over a table of damaged files, each built by a function that is handed the path. The
// fixture tests below cover trouble around the file instead: folders, leftover logs, permissions,
// locks. Both fixtures clear the shared engine log first, since the tests count its lines, and a
// store must be closed before its file is read back or reopened.
constexpr char kStoreTable[] =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID;";

// The fixed seed gives the same bytes on every run, because the standard specifies mt19937's
// output exactly; each byte is the low eight bits of one draw.
std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A store with enough rows to span many pages, written and closed the ordinary way. Closing
// copies everything into the file, so the log it keeps is dropped: it would otherwise still
// hold good copies of pages that the cases below damage.
void write_big_store(const fs::path& file) {
  // 400 values of 200 characters make at least 80,000 bytes, so a cut or overwrite in the middle
  // of the file hits table data.
  auto store = Store::open(file);
  for (int i = 0; i < 400; ++i) store->set_string("key-" + std::to_string(i), std::string(200, 'a' + i % 26));
  store.reset();
  fs::remove(file.string() + "-wal");
}

// SQLite keeps its page size at offset 16 of the file header, high byte first: bytes 0x10 0x00
// give 16 << 8 | 0 = 4096. The casts to unsigned char stop a byte of 0x80 or more from being
// sign-extended into a wrong size.
std::size_t page_size(const std::string& file_bytes) {
  return static_cast<std::size_t>(static_cast<unsigned char>(file_bytes[16])) << 8 |
         static_cast<unsigned char>(file_bytes[17]);
}

// One way to spoil a store file. `name` becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores; `make` must leave a file at the path it is given.
// PrintTo makes a failure show the name instead of the raw bytes of the struct.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

std::function<void(const fs::path&)> with_sql(std::string sql) {
  // Captures the SQL by value, because the returned function runs long after the argument is gone.
  return [sql](const fs::path& file) { run_sql(file, sql); };
}

const std::vector<DamageCase>& damage_cases() {
  // The cases go from bytes SQLite cannot read, through a `prefs` table or schema of another
  // shape, to the right table holding rows that make no sense. In those rows kind 1 goes with an
  // int, 2 with a float and 3 with a string. The out-of-range values are ones SQLite itself stores
  // without complaint: 1099511627776 is 2^40, too big for a 32-bit int, and 1e300 is far above the
  // largest float, about 3.4e38.
  static const std::vector<DamageCase> cases = {
      {"TextFile", [](const fs::path& f) { write_file(f, std::string(50, '\n') + "volume=3\nname=ada\n"); }},
      {"GarbageBytes", [](const fs::path& f) { write_file(f, random_bytes(16384, 1)); }},
      {"GarbageAfterSqliteMagic",
       [](const fs::path& f) {
         // The explicit length of 16 keeps the terminating NUL, which is part of SQLite's magic;
         // without it the string would stop after 15 bytes and the header would not match.
         write_file(f, std::string("SQLite format 3\0", 16) + random_bytes(8192, 2));
       }},
      {"Truncated",
       [](const fs::path& f) {
         write_big_store(f);
         // The extra 100 bytes make the cut fall inside a page: 98304 bytes would become 49252,
         // which is no multiple of 4096.
         fs::resize_file(f, fs::file_size(f) / 2 + 100);
       }},
      {"DamagedPage",
       [](const fs::path& f) {
         write_big_store(f);
         std::string bytes = read_file(f);
         // Integer division rounds down to a page boundary: with 25 pages of 4096 bytes, 25 / 2 *
         // 4096 = 49152. The overwrite must start there, as a page's first bytes are its header,
         // and 0xff is no valid page type. The file's own header stays intact, so the damage shows
         // only when that page is read.
         const std::size_t middle_page = bytes.size() / page_size(bytes) / 2 * page_size(bytes);
         for (std::size_t i = middle_page; i < middle_page + 64; ++i) bytes[i] = '\xff';
         write_file(f, bytes);
       }},
      {"TableWithOtherColumns",
       with_sql("CREATE TABLE prefs(name, setting); INSERT INTO prefs VALUES('a', 1);")},
      {"TableWithExtraColumn",
       with_sql("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value, note NOT NULL);")},
      {"ValueColumnWithAffinity",
       with_sql("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT);")},
      {"KeyNotPrimary", with_sql("CREATE TABLE prefs(key TEXT, kind INTEGER NOT NULL, value);")},
      {"KeyIgnoringCase", with_sql("CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, kind INTEGER NOT "
                                   "NULL, value) WITHOUT ROWID;")},
      {"IndexOnTheTable",
       with_sql(std::string(kStoreTable) + "CREATE UNIQUE INDEX by_value ON prefs(value);")},
      {"TriggerOnTheTable",
       with_sql(std::string(kStoreTable) + "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END;")},
      {"PrefsIsAView",
       with_sql("CREATE TABLE t(x); CREATE VIEW prefs AS SELECT x AS key, 1 AS kind, x AS value FROM t;")},
      {"OtherTablesOnly",
       with_sql("CREATE TABLE scores(name, points); INSERT INTO scores VALUES('ada', 10);")},
      {"UnknownKind", with_sql(std::string(kStoreTable) + "INSERT INTO prefs VALUES('coin', 9, 1);")},
      {"KindNotANumber", with_sql(std::string(kStoreTable) + "INSERT INTO prefs VALUES('coin', 'int', 1);")},
      {"IntKindHoldingText",
       with_sql(std::string(kStoreTable) + "INSERT INTO prefs VALUES('coin', 1, 'ten');")},
      {"IntKindOutOfRange",
       with_sql(std::string(kStoreTable) + "INSERT INTO prefs VALUES('coin', 1, 1099511627776);")},
      {"FloatKindOutOfRange",
       with_sql(std::string(kStoreTable) + "INSERT INTO prefs VALUES('speed', 2, 1e300);")},
      {"StringKindHoldingBlob",
       with_sql(std::string(kStoreTable) + "INSERT INTO prefs VALUES('name', 3, x'00ff');")},
      {"KeyNotText", with_sql(std::string(kStoreTable) + "INSERT INTO prefs VALUES(x'00ff', 1, 1);")},
  };
  return cases;
}

// Each test gets its own folder. Nothing exists at file() until the case's `make` has run.
class DamagedFile : public testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override { engine::log().clear(); }
  fs::path file() const { return dir_ / "prefs.db"; }
  TempDir dir_;
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, testing::ValuesIn(damage_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedFile, IsMovedAsideIntactAndPlayGoesOnWithAnEmptyStore) {
  GetParam().make(file());
  // Read before the store opens, since opening moves this file away.
  const std::string original = read_file(file());
  // Some cases build their file through a Store, so anything logged on the way is dropped before
  // lines are counted.
  engine::log().clear();

  auto store = Store::open(file());
  EXPECT_FALSE(store->has_key("coin"));
  store->set_int("coin", 3);
  EXPECT_EQ(store->get_int("coin"), 3);

  std::vector<fs::path> aside = moved_aside(dir_.path());
  ASSERT_EQ(aside.size(), 1u);
  // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
  EXPECT_TRUE(read_file(aside[0]) == original) << "the moved file differs from the damaged one";
  std::vector<std::string> lines = prefs_lines();
  ASSERT_EQ(lines.size(), 1u);
  // The reason in the brackets differs from case to case, so only the text before and after it is
  // checked.
  EXPECT_TRUE(lines[0].starts_with("store file " + file().string() + " is unreadable or corrupt ("))
      << lines[0];
  EXPECT_TRUE(lines[0].ends_with("; moved aside to " + aside[0].string() + " and starting empty"))
      << lines[0];

  // The new file is a working store: what was written survives, and nothing more is moved.
  store.reset();
  store = Store::open(file());
  // Reading 3 back shows that the replacement is a real file and not a store in memory. The log
  // was not cleared since the first open, so the counts below would rise if the second open moved
  // or reported anything.
  EXPECT_EQ(store->get_int("coin"), 3);
  EXPECT_EQ(moved_aside(dir_.path()).size(), 1u);
  EXPECT_EQ(prefs_lines().size(), 1u);
}

class StoreFileTrouble : public testing::Test {
 protected:
  void SetUp() override { engine::log().clear(); }
  fs::path file() const { return dir_ / "prefs.db"; }
  // Runs `body` where file permissions hold. Root (as CI runs) may write any file, so there
  // the body runs in a child process that has handed the folder to nobody and become nobody.
  void without_root(const std::function<void()>& body) {
    // An ordinary user is already bound by permissions, so the body runs here and its failures are
    // reported the usual way.
    if (geteuid() != 0) return body();
    // The folder belongs to root until now; without the change of owner the child could not create
    // files in it.
    ASSERT_EQ(chown(dir_.path().c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    // EXPECT_EXIT runs the call in a child process, so the switch of user and any log lines
    // written there never reach the parent. Only the exit code comes back, and it must be 0.
    EXPECT_EXIT(as_nobody(body), testing::ExitedWithCode(0), "");
  }
  // In the child: its failures are told on stderr, which the parent shows.
  [[noreturn]] static void as_nobody(const std::function<void()>& body) {
    // The order matters: setgroups and setgid need root's rights, which setuid gives up for good,
    // so it comes last. Exit code 3 sets a failed switch apart from failed checks, which exit with
    // 1.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      std::perror("cannot become nobody");
      std::_Exit(3);
    }
    testing::TestPartResultArray failures;
    {
      // Collects failed checks into the array, because the child's own test results vanish with
      // it. The inner block ends the interception before the array is read. A failed ASSERT in the
      // body leaves only the body, so its failure is still counted below.
      testing::ScopedFakeTestPartResultReporter catcher(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      body();
    }
    for (int i = 0; i < failures.size(); ++i) {
      const auto& f = failures.GetTestPartResult(i);
      std::fprintf(stderr, "%s:%d: %s\n", f.file_name() ? f.file_name() : "?", f.line_number(), f.message());
    }
    // _Exit skips static destructors, exit handlers and the fixture's destructor, so the child
    // does not clean up things the parent still uses.
    std::_Exit(failures.size() == 0 ? 0 : 1);
  }
  static constexpr uid_t kNobody = 65534;
  TempDir dir_;
};

TEST_F(StoreFileTrouble, FolderInPlaceOfTheFileIsMovedAside) {
  fs::create_directories(file());
  write_file(file() / "inside.txt", "kept");

  auto store = Store::open(file());
  store->set_string("name", "ada");

  std::vector<fs::path> aside = moved_aside(dir_.path());
  ASSERT_EQ(aside.size(), 1u);
  // The folder moves as a whole, with its contents under the new name.
  EXPECT_EQ(read_file(aside[0] / "inside.txt"), "kept");
  ASSERT_EQ(prefs_lines().size(), 1u);
  EXPECT_NE(prefs_lines()[0].find("folder"), std::string::npos) << prefs_lines()[0];
  store.reset();
  EXPECT_EQ(Store::open(file())->get_string("name"), "ada");
}

TEST_F(StoreFileTrouble, JournalFilesMoveWithTheFileTheyBelongTo) {
  write_file(file(), random_bytes(4096, 3));
  write_file(dir_ / "prefs.db-wal", "old log");
  write_file(dir_ / "prefs.db-journal", "old journal");

  auto store = Store::open(file());
  store->set_int("coin", 1);

  std::vector<fs::path> aside = moved_aside(dir_.path());
  ASSERT_EQ(aside.size(), 1u);
  // The companions take the moved file's new name plus their own suffix, so the set still belongs
  // together. Left behind, an old journal could be taken for the new file's own.
  EXPECT_EQ(read_file(aside[0].string() + "-wal"), "old log");
  EXPECT_EQ(read_file(aside[0].string() + "-journal"), "old journal");
  // Only the journal is checked for absence, because the new store may have a -wal file of its own
  // by now.
  EXPECT_FALSE(fs::exists(dir_ / "prefs.db-journal"));
  store.reset();
  EXPECT_EQ(Store::open(file())->get_int("coin"), 1);
}

TEST_F(StoreFileTrouble, EarlierMovedAsideFilesAreNeverOverwritten) {
  // Take the names for this second and the next, so the store must find another one.
  std::vector<fs::path> earlier;
  // Writes a file under the stamped name of the current second, then of the next, so the names
  // stay taken even if the clock ticks over before the store opens.
  for (std::time_t t = std::time(nullptr); earlier.size() < 2; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    earlier.push_back(file().string() + ".corrupt-" + stamp);
    write_file(earlier.back(), "earlier " + std::to_string(earlier.size()));
  }
  // Two rounds usually fall within one second, so the second must also avoid the name the first
  // has just used.
  for (int round = 1; round <= 2; ++round) {
    // The log the first new store keeps would otherwise supply the pages this overwrites.
    fs::remove(file().string() + "-wal");
    write_file(file(), "damaged " + std::to_string(round));
    // The returned store is destroyed at once, which closes the file before the next round
    // overwrites it.
    Store::open(file());
  }

  EXPECT_EQ(read_file(earlier[0]), "earlier 1");
  EXPECT_EQ(read_file(earlier[1]), "earlier 2");
  std::vector<std::string> contents;
  for (const fs::path& p : moved_aside(dir_.path())) contents.push_back(read_file(p));
  // Sorted because the order of the files, and the names chosen for the damaged ones, are not what
  // is tested.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"damaged 1", "damaged 2", "earlier 1", "earlier 2"}));
  EXPECT_EQ(prefs_lines().size(), 2u);
}

TEST_F(StoreFileTrouble, GarbageLogBesideASoundFileIsIgnored) {
  Store::open(file())->set_int("coin", 6);
  // The first store closed at the end of the line above, so 6 is already in the main file. SQLite
  // checks a log's header and checksums and skips one that does not match.
  write_file(file().string() + "-wal", random_bytes(8192, 4));

  auto store = Store::open(file());
  EXPECT_EQ(store->get_int("coin"), 6);
  store->set_int("coin", 7);
  // Reopening after a write shows that 7 went through a usable log and not into the garbage.
  store.reset();
  EXPECT_EQ(Store::open(file())->get_int("coin"), 7);
  EXPECT_TRUE(moved_aside(dir_.path()).empty());
  EXPECT_TRUE(prefs_lines().empty());
}

TEST_F(StoreFileTrouble, EmptyFileIsANewStore) {
  // SQLite treats a file of zero bytes as an empty database, so this is no damage and nothing is
  // moved or logged.
  write_file(file(), "");
  auto store = Store::open(file());
  store->set_int("coin", 2);
  store.reset();
  EXPECT_EQ(Store::open(file())->get_int("coin"), 2);
  EXPECT_TRUE(moved_aside(dir_.path()).empty());
  EXPECT_TRUE(prefs_lines().empty());
}

TEST_F(StoreFileTrouble, MissingFoldersAreCreated) {
  fs::path nested = dir_ / "data" / "saves" / "prefs.db";
  Store::open(nested)->set_int("coin", 4);
  EXPECT_EQ(Store::open(nested)->get_int("coin"), 4);
  EXPECT_TRUE(prefs_lines().empty());
}

// The save is the player's own, whatever mask the program runs with; a file that was there
// keeps the mode it had.
TEST_F(StoreFileTrouble, ANewFileAndItsLogAreTheOwnersOnlyAndAnOldFileKeepsItsMode) {
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
  // Under mask 022 a file created in the ordinary way would be readable by everyone, so the
  // owner-only modes below must come from the store. The mask belongs to the whole process and is
  // put back at the end.
  mode_t mask = umask(022);
  {
    auto store = Store::open(file());
    store->set_int("coin", 3);
    EXPECT_EQ(mode(file()), fs::perms::owner_read | fs::perms::owner_write);
    // Checked while the store is still open, when the log is in use.
    ASSERT_TRUE(fs::exists(dir_ / "prefs.db-wal"));
    EXPECT_EQ(mode(dir_ / "prefs.db-wal"), fs::perms::owner_read | fs::perms::owner_write);
  }
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Store::open(file())->set_int("coin", 4);
  EXPECT_EQ(mode(file()), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  umask(mask);
}

TEST_F(StoreFileTrouble, FolderThatCannotBeCreatedGivesAnInMemoryStore) {
  // A plain file in the folder's place makes creating the folder fail for root too, so this needs
  // no change of user.
  write_file(dir_ / "data", "a file where the data folder should be");
  fs::path unreachable = dir_ / "data" / "prefs.db";

  auto store = Store::open(unreachable);
  store->set_int("coin", 5);
  EXPECT_EQ(store->get_int("coin"), 5);
  ASSERT_EQ(prefs_lines().size(), 1u);
  EXPECT_TRUE(prefs_lines()[0].starts_with("cannot create folder " + (dir_ / "data").string()))
      << prefs_lines()[0];
  EXPECT_EQ(read_file(dir_ / "data"), "a file where the data folder should be");
}

TEST_F(StoreFileTrouble, FileHeldByAnotherProgramIsLeftAloneAndPlayGoesOnInMemory) {
  Store::open(file())->set_int("coin", 7);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // Exclusive locking mode keeps the lock until the connection closes, so the COMMIT further down
  // does not free the file by itself; sqlite3_close does.
  ASSERT_EQ(
      sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
      SQLITE_OK);

  auto store = Store::open(file());
  // The file holds 7, so a missing key shows that the store is working in memory.
  EXPECT_FALSE(store->has_key("coin"));
  store->set_int("coin", 8);
  ASSERT_EQ(prefs_lines().size(), 1u);
  EXPECT_TRUE(prefs_lines()[0].starts_with("cannot use store file " + file().string())) << prefs_lines()[0];

  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.reset();
  EXPECT_TRUE(moved_aside(dir_.path()).empty());
  // Still 7: the 8 set meanwhile stayed in memory and was not written later.
  EXPECT_EQ(Store::open(file())->get_int("coin"), 7);
}

TEST_F(StoreFileTrouble, ReadOnlyFileIsReadAndChangesLastTheSession) {
  without_root([&] {
    {
      auto store = Store::open(file());
      store->set_int("coin", 9);
      store->set_string("name", "ada");
    }
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Taken after the block above has closed the store, so it is the settled file that must be
    // unchanged at the end.
    const std::string before = read_file(file());

    auto store = Store::open(file());
    EXPECT_EQ(store->get_int("coin"), 9);
    EXPECT_EQ(store->get_string("name"), "ada");
    store->set_int("coin", 10);
    EXPECT_EQ(store->get_int("coin"), 10);
    ASSERT_EQ(prefs_lines().size(), 1u);
    EXPECT_EQ(prefs_lines()[0],
              "store file " + file().string() +
                  " cannot be written (it is read-only); changes made this session will not be saved");
    store.reset();
    EXPECT_TRUE(read_file(file()) == before);
    EXPECT_TRUE(moved_aside(dir_.path()).empty());
  });
}

TEST_F(StoreFileTrouble, FolderThatCannotBeWrittenGivesAnInMemoryStore) {
  without_root([&] {
    fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    // Read and execute let the owner list and enter the folder but create nothing in it, so the
    // store cannot make its file.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);

    auto store = Store::open(locked / "prefs.db");
    store->set_int("coin", 5);
    EXPECT_EQ(store->get_int("coin"), 5);
    ASSERT_EQ(prefs_lines().size(), 1u);
    EXPECT_TRUE(prefs_lines()[0].starts_with("cannot use store file " + (locked / "prefs.db").string()))
        << prefs_lines()[0];
    fs::permissions(locked, fs::perms::owner_all);
  });
}

}  // namespace
