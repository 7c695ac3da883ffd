// Addresses, settings, JSON limits, links and reminders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/net/json.h"
#include "platform/net/links.h"
#include "platform/net/settings.h"
#include "platform/net/url.h"
#include "platform/notify/notifications.h"
#include "tests/net/local_server.h"
#include "tests/support/child_process.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(Address, OnlyAbsoluteWebAddressesWithAHost) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
  } cases[] = {
      {"http://127.0.0.1:8080/x", true, "127.0.0.1"},
      {"https://Store.Example/apps?id=a.b", true, "store.example"},
      {"http://[::1]:9/", true, "::1"},
      {"javascript:alert(1)", false, ""},
      {"file:///etc/passwd", false, ""},
      {"market://details?id=x", false, ""},
      {"http://", false, ""},
      {"http://a b/", false, ""},
      {"http://host/\npath", false, ""},
      {"//host/path", false, ""},
      {"", false, ""},
      {"-http://x", false, ""},
  };
  for (const auto& c : cases) {
    auto p = net::parse_web_address(c.text);
    EXPECT_EQ(p.has_value(), c.ok) << c.text;
    if (p && c.ok) {
      EXPECT_EQ(p->host, c.host) << c.text;
    }
  }
  EXPECT_EQ(net::trim(" \t http://x \r\n"), "http://x");
  EXPECT_EQ(net::join(" http://x//", "/api/ip"), "http://x/api/ip");
}

// Where a redirect leads, and whether that is the server the request was sent to.
TEST(Address, ARedirectTargetAndItsOrigin) {
  struct Case {
    const char* location;
    const char* origin;  // of the target, from http://127.0.0.1:8080/a/b?q
  } cases[] = {
      {"/c", "http://127.0.0.1:8080"},
      {"c", "http://127.0.0.1:8080"},
      {" HTTP://127.0.0.1:8080/c\r\n", "http://127.0.0.1:8080"},
      {"http://127.0.0.1:9090/c", "http://127.0.0.1:9090"},
      {"//127.0.0.2:8080/c", "http://127.0.0.2:8080"},
      {"http://localhost:8080/c", "http://localhost:8080"},
      {"https://127.0.0.1:8080/c", "https://127.0.0.1:8080"},
      {"http://127.0.0.1:8080@evil.example/c", "http://evil.example:80"},
      {"ftp://127.0.0.1:8080/c", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(net::origin(net::redirect_target("http://127.0.0.1:8080/a/b?q", c.location)), c.origin)
        << c.location;
  // The scheme's own port counts as written out; a host's case does not count.
  EXPECT_EQ(net::origin("http://Example.org/x"), net::origin("http://example.org:80/"));
  EXPECT_EQ(net::origin("https://example.org/x"), "https://example.org:443");
  EXPECT_EQ(net::origin("http://[::1]:9/"), "http://[::1]:9");
  EXPECT_EQ(net::origin("file:///etc/passwd"), "");
}

class SettingsFile : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  std::filesystem::path file = dir.path() / "cfg" / "settings.json";
};

TEST_F(SettingsFile, CreatedPrivateWithFreshCredentials) {
  std::string error;
  auto s = net::load_settings_file(file, true, &error);
  ASSERT_TRUE(s) << error;
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(s->registration_user.size(), 10u);
  ASSERT_EQ(s->registration_password.size(), 10u);
  for (char c : s->registration_user) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
  for (char c : s->registration_password) EXPECT_TRUE(c >= 'A' && c <= 'Z');
  // A second reader gets the same credentials, not new ones.
  auto again = net::load_settings_file(file, true, &error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->registration_password, s->registration_password);
  EXPECT_EQ(again->winter_bundle_url(), s->bundle_server + "/WinterEnvironment");
}

TEST_F(SettingsFile, ReadsWhatIsThereAndTightensALooseMode) {
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file);
    out << R"({"time_service": "http://t.example", "registration_password": "ABCDEFGHIJ", "extra": 1})";
  }
  chmod(file.c_str(), 0644);
  auto s = net::load_settings_file(file, false, nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->time_service, "http://t.example");
  EXPECT_EQ(s->registration_password, "ABCDEFGHIJ");
  EXPECT_FALSE(s->package_name.empty());  // missing members keep their defaults
  struct stat st {};
  stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    std::ofstream out(file);
    out << "[1, 2";
  }
  std::string error;
  EXPECT_FALSE(net::load_settings_file(file, false, &error));
  EXPECT_NE(error.find("not a valid settings file"), std::string::npos);
  EXPECT_FALSE(net::load_settings_file(dir.path() / "none.json", false, &error));
}

TEST(Settings, EnvironmentMovesTheAddressesButNeverTheSecret) {
  net::Settings s = net::default_settings();
  std::string password = s.registration_password;
  setenv("CITYRACER_TIME_URL", "http://127.0.0.1:9/", 1);
  setenv("CITYRACER_BUNDLE_URL", "http://127.0.0.1:9/bundles", 1);
  net::apply_environment(s);
  unsetenv("CITYRACER_TIME_URL");
  unsetenv("CITYRACER_BUNDLE_URL");
  EXPECT_EQ(s.time_service, "http://127.0.0.1:9");
  EXPECT_EQ(s.desert_bundle_url(), "http://127.0.0.1:9/bundles/DesertEnvironment");
  EXPECT_EQ(s.registration_password, password);
}

TEST(Json, NestingBeyondTheLimitIsRefusedBeforeParsing) {
  EXPECT_TRUE(net::json_depth_within(R"({"a": [[["[[[[["]]]})", 4));
  EXPECT_FALSE(net::json_depth_within(std::string(100000, '['), 64));
  struct Rec {
    int x = 0;
  };
  std::string error;
  EXPECT_FALSE(net::from_json<nlohmann::json>(std::string(5000, '[') + std::string(5000, ']'), &error));
  EXPECT_EQ(error, "JSON nested too deeply");
  EXPECT_TRUE(net::from_json<nlohmann::json>("[[1]]"));
  EXPECT_FALSE(net::from_json<nlohmann::json>("{\"a\":"));
}

class Platform : public testing_support::WorldTest {};

TEST_F(Platform, LinksOpenOnlyWebAddresses) {
  auto& links = net::links(world());
  EXPECT_FALSE(links.launch());  // headless: recorded, not launched
  EXPECT_TRUE(net::open_url(world(), "https://store.example/apps/details?id=a.b"));
  EXPECT_FALSE(net::open_url(world(), "javascript:alert(1)"));
  EXPECT_FALSE(net::open_url(world(), "https://x.example/$(reboot) now"));
  EXPECT_EQ(links.opened(), std::vector<std::string>{"https://store.example/apps/details?id=a.b"});
  EXPECT_EQ(engine::log().count("not opened: not an http or https address"), 2u);
}

// The game may run with a mask of its own that makes its files private; the browser it starts
// gets the mask the game was started with.
TEST_F(Platform, ALaunchedLinkHandlerKeepsTheMaskThePlayerStartedWith) {
  testing_support::TempDir bin;
  fs::path seen = bin.path() / "mask";
  {
    std::ofstream handler(bin.path() / "xdg-open");
    handler << "#!/bin/sh\numask > '" << seen.string() << ".tmp' && mv '" << seen.string() << ".tmp' '"
            << seen.string() << "'\n";
  }
  fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.str() + ":" + path).c_str(), 1);
  mode_t started = umask(077);
  auto& links = net::links(world());
  links.set_launch(true);
  EXPECT_TRUE(net::open_url(world(), "https://store.example/apps/details?id=a.b"));
  umask(started);
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(testing_support::eventually([&] { return fs::exists(seen); }));
  std::ifstream in(seen);
  unsigned shown = 0;
  in >> std::oct >> shown;
  EXPECT_EQ(shown, static_cast<unsigned>(started));
}

TEST_F(Platform, RemindersFallDueWithTheDeviceClock) {
  world().clock().set({2024, 3, 1, 12, 0, 0});
  auto& n = notify::notifications(world());
  n.send("T", "x", 10, "s", "l", "data");
  n.send("T", "y", -5, "s", "l", "data");
  frames(1);
  EXPECT_EQ(n.sent().size(), 2u);
  EXPECT_TRUE(n.sent()[1].due);
  EXPECT_FALSE(n.sent()[0].due);
  EXPECT_FALSE(n.sent()[1].shown);  // no desktop delivery headless
  wait(10.5);
  EXPECT_TRUE(n.sent()[0].due);
  n.send("T", "z", 100, "s", "l", "data");
  n.initialize(true);
  EXPECT_TRUE(n.pending().empty());
  EXPECT_EQ(n.sent().size(), 3u);
}

}  // namespace
