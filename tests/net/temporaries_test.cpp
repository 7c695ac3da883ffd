// Temporaries that killed runs leave behind, and the ones still being written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/net/temporaries.h"
#include "tests/net/local_server.h"

namespace {

namespace fs = std::filesystem;

TEST(Temporaries, OnlyUnlockedTemporariesOfTheNamedFileGo) {
  testing_support::TempDir dir, elsewhere;
  auto make = [&](const std::string& name) { std::ofstream(dir.path() / name) << "partial"; };
  const std::vector<std::string> kept = {
      "WinterEnvironment",        "WinterEnvironment.a1B2c",   "WinterEnvironment.a1B2c3.x",
      "WinterEnvironment.tmp-ab", "WinterEnvironment.a1B2c34", "DesertEnvironment.a1B2c3",
      "prefs.db.a1B2c3",          "xWinterEnvironment.a1B2c3", "WinterEnvironment_a1B2c3"};
  for (const auto& name : kept) make(name);
  make("WinterEnvironment.a1B2c3");
  make("WinterEnvironment.ZZ0099");
  // A link and a folder of the pattern are never followed or removed.
  std::ofstream(elsewhere.path() / "target") << "not ours";
  fs::create_symlink(elsewhere.path() / "target", dir.path() / "WinterEnvironment.Lnk123");
  fs::create_directory(dir.path() / "WinterEnvironment.Dir123");
  // One being written right now, as a download holds it.
  std::string live;
  int fd = net::create_temporary((dir.path() / "WinterEnvironment").string(), live);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fs::status(live).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  auto removed =
      net::remove_stale_temporaries(dir.path(), [](std::string_view s) { return s == "WinterEnvironment"; });
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{(dir.path() / "WinterEnvironment.ZZ0099").string(),
                                               (dir.path() / "WinterEnvironment.a1B2c3").string()}));
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "WinterEnvironment.Lnk123"));
  EXPECT_TRUE(fs::exists(elsewhere.path() / "target"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "WinterEnvironment.Dir123"));

  // Once its writer is gone (closed, or killed), it is stale too.
  close(fd);
  removed =
      net::remove_stale_temporaries(dir.path(), [](std::string_view s) { return s == "WinterEnvironment"; });
  EXPECT_EQ(removed, std::vector<std::string>{live});
}

}  // namespace
