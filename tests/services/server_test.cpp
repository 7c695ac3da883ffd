// The services server as a process: the limits that keep hostile clients from exhausting it,
// fault injection only when asked for and only from this machine's own pages, and the
// addresses it agrees to listen on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/net/local_server.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using namespace std::chrono_literals;

// Finds the server from the game's path: /b/cityracer gives /b/services/cityracer-services.
// Without the variable the path is empty, which SetUp turns into a skip.
fs::path services_binary() {
  const char* game = std::getenv("CR_CITYRACER");
  return game ? fs::path(game).parent_path() / "services" / "cityracer-services" : fs::path();
}

// Returns a connected socket that the caller must close, or -1 with nothing left open. If socket()
// itself fails, connect fails on the bad descriptor and the result is still -1. Close-on-exec
// keeps the connection from being inherited by child processes, which would hold it open after the
// test closes it.
int connect_to(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// What arrives on `fd` within `limit`, until the server closes or the limit passes.
std::string receive(int fd, std::chrono::milliseconds limit) {
  std::string got;
  // The deadline is set once and each poll gets only the time remaining, so a server sending byte
  // by byte cannot stretch the wait.
  auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // Must come before poll, which takes a negative timeout to mean waiting forever.
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    // Zero is the server closing and a negative value an error. Both return what had arrived, so a
    // caller cannot tell them from a timeout.
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

class ServicesServer : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs and so must cope with no
  // server.
  void SetUp() override {
    binary_ = services_binary();
    if (binary_.empty() || !fs::exists(binary_))
      GTEST_SKIP() << "cityracer-services is not built next to the game";
  }
  void TearDown() override {
    // Empty when the test was skipped or never called start. Otherwise every test also checks that
    // the server ends with exit code 0 within ten seconds of SIGTERM.
    if (server_) {
      server_->signal(SIGTERM);
      EXPECT_EQ(server_->wait(10s), 0) << server_->err();
    }
  }
  // Starts the server with `extra` options; false when it did not come up.
  bool start(const std::vector<std::string>& extra = {}) {
    fs::path port_file = home_.path() / "port";
    fs::remove(port_file);  // a server started before wrote its own
    // Port 0 has the system pick a free port, which the server reports through the port file, so
    // tests running side by side do not collide.
    std::vector<std::string> args = {binary_.string(),
                                     "--port",
                                     "0",
                                     "--port-file",
                                     port_file.string(),
                                     "--data-dir",
                                     (home_.path() / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // emplace destroys the ChildProcess of an earlier start before making the new one, so TearDown
    // sees only the last server. Home and settings point into the temporary directory to keep the
    // user's own out of the test.
    server_.emplace(
        args, home_.path(), "server",
        std::vector<std::string>{"HOME=" + home_.str(),
                                 "CITYRACER_SETTINGS=" + (home_.path() / "settings.json").string()});
    // Waits for content and not just for the file, since it can exist before the number is written
    // and stoi throws on an empty string.
    if (!testing_support::eventually([&] { return fs::exists(port_file) && fs::file_size(port_file) > 0; }))
      return false;
    port_ = std::stoi(ChildProcess::read(port_file));
    return true;
  }
  // A new client for each call, so no connection or header carries over between requests. The
  // timeouts turn a server that hangs into a failed request.
  httplib::Client client() {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5);
    c.set_read_timeout(5);
    return c;
  }
  // Returns the HTTP status, or -1 when no answer came, so a lost connection fails the caller's
  // comparison instead of dereferencing an empty result.
  int post_fault(const std::string& json, const httplib::Headers& headers = {},
                 const std::string& type = "application/json") {
    auto res = client().Post("/_faults", headers, json, type);
    return res ? res->status : -1;
  }

  fs::path binary_;
  // Declared before server_ and so destroyed after it: the directory outlives the process object
  // that works in it.
  testing_support::TempDir home_;
  std::optional<ChildProcess> server_;
  int port_ = 0;
};

// Each malformed or oversized request is answered from its head alone, at once, and the
// connection is closed: nothing of a body is waited for.
TEST_F(ServicesServer, RequestsItWillNotTakeAreRefusedFromTheirHead) {
  ASSERT_TRUE(start());
  struct Case {
    const char* what;
    std::string head;
    const char* status;
  };
  // No case sends any body, so a server that waited for one would not answer in time. The 70000
  // case must get its 413 in place of "100 Continue". The last head has no closing blank line: its
  // 20000 bytes of padding must be refused while the head is still incomplete.
  std::vector<Case> cases = {
      {"a body over the limit",
       "POST /NotiService/UserRegisterCC HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n", "HTTP/1.1 413"},
      {"a length past 64 bits",
       "POST /NotiService/UserRegisterCC HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
       "HTTP/1.1 413"},
      {"a body over the limit that waits for 100 Continue",
       "POST /NotiService/UserRegisterCC HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 70000\r\n\r\n",
       "HTTP/1.1 413"},
      {"a chunked body", "POST /NotiService/UserRegisterCC HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
       "HTTP/1.1 411"},
      {"a length that is no number",
       "POST /NotiService/UserRegisterCC HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", "HTTP/1.1 400"},
      {"two different lengths",
       "POST /NotiService/UserRegisterCC HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
       "HTTP/1.1 400"},
      {"a head over the limit", "GET /api/ip HTTP/1.1\r\nX-Pad: " + std::string(20000, 'a'), "HTTP/1.1 431"},
  };
  for (const auto& c : cases) {
    int fd = connect_to(port_);
    ASSERT_GE(fd, 0);
    // The server may close before it has taken the whole head. Without MSG_NOSIGNAL, writing to
    // the closed connection would raise SIGPIPE and end the test process.
    send(fd, c.head.data(), c.head.size(), MSG_NOSIGNAL);
    std::string answer = receive(fd, 5s);
    close(fd);
    // rfind with position 0 matches only at the very start, so this is a prefix test that gives 0
    // on a match.
    EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.what << ": " << answer.substr(0, 80);
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
  }
  // A body within the limit that waits for "100 Continue" gets it, then its answer.
  int fd = connect_to(port_);
  std::string head =
      "POST /NotiService/UserRegisterCC HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 13\r\n\r\n";
  send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  // The exact comparison over a whole second shows that nothing else is sent before the body
  // arrives.
  EXPECT_EQ(receive(fd, 1s), "HTTP/1.1 100 Continue\r\n\r\n");
  // These are the 13 bytes that the head announced, so the request is complete and the final
  // answer can follow.
  send(fd, "UName=x&Pass=", 13, MSG_NOSIGNAL);
  std::string answer = receive(fd, 1s);
  close(fd);
  EXPECT_EQ(answer.rfind("HTTP/1.1 401", 0), 0u) << answer;
  EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << "sent once only";
}

// Clients that trickle a request head hold no worker: a normal request is answered while
// more of them wait than there are workers, and each of them is dropped with 408 once its
// request has taken too long.
TEST_F(ServicesServer, SlowClientsDoNotStarveTheOthersAndAreDroppedInTime) {
  ASSERT_TRUE(start());
  std::vector<int> slow;
  for (int i = 0; i < 30; ++i) {
    int fd = connect_to(port_);
    ASSERT_GE(fd, 0);
    // The 22 bytes are the request line alone. With no blank line after it the head never ends,
    // and the server has to go on waiting.
    send(fd, "GET /api/ip HTTP/1.1\r\n", 22, MSG_NOSIGNAL);
    slow.push_back(fd);
  }
  // Gives the server time to take in all 30 connections, so that the normal request really
  // competes with them.
  std::this_thread::sleep_for(200ms);
  // Another client that keeps its connection open, idle, between two requests.
  httplib::Client kept = client();
  kept.set_keep_alive(true);
  for (int round = 0; round < 2; ++round) {
    auto res = kept.Get("/api/ip");
    ASSERT_TRUE(res) << "round " << round;
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("date_time"), std::string::npos);
  }
  // They keep trickling, a line a second, until the server gives up on them.
  std::vector<std::string> answers(slow.size());
  auto end = std::chrono::steady_clock::now() + 20s;
  std::size_t done = 0;
  while (done < slow.size() && std::chrono::steady_clock::now() < end) {
    for (std::size_t i = 0; i < slow.size(); ++i) {
      if (slow[i] < 0) continue;
      send(slow[i], "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
      // The second is shared out: 1000 / 30 gives 33 ms for each client, so a pass over all 30
      // takes about a second and each sends one header line per pass.
      answers[i] += receive(slow[i], 1000ms / static_cast<int>(slow.size()));
      if (!answers[i].empty()) {
        // The first bytes may be only part of the answer, so the rest is collected for up to half
        // a second. The -1 then marks the client as finished for later passes and for the final
        // loop.
        answers[i] += receive(slow[i], 500ms);
        close(slow[i]);
        slow[i] = -1;
        ++done;
      }
    }
  }
  for (std::size_t i = 0; i < slow.size(); ++i) {
    // Clients still open when the 20 seconds ran out are closed here, and their empty answer fails
    // the check for 408.
    if (slow[i] >= 0) close(slow[i]);
    EXPECT_EQ(answers[i].rfind("HTTP/1.1 408", 0), 0u) << "slow client " << i << ": " << answers[i];
  }
}

TEST_F(ServicesServer, FaultInjectionNeedsTheFlag) {
  ASSERT_TRUE(start());
  // The endpoint answers 404 as if it did not exist, and the request after it shows that the rule
  // was not applied either.
  EXPECT_EQ(post_fault(R"({"path": "/api/ip", "status": 500})"), 404);
  auto res = client().Get("/api/ip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(ServicesServer, FaultRulesAreCheckedAgainstThePathAndTheSender) {
  ASSERT_TRUE(start({"--faults"}));
  const std::string here = "127.0.0.1:" + std::to_string(port_);
  struct Case {
    const char* what;
    std::string json;
    httplib::Headers headers;
    std::string type;
    int status;
  };
  // The statuses tell the checks apart: 400 for a rule that does not fit its path or names no
  // known kind, 415 for a body not sent as JSON, and 403 for a foreign Host or Origin. The 415 and
  // 403 cases carry a valid rule, so only the sender can be the cause.
  std::vector<Case> cases = {
      {"truncate off the bundles", R"({"path": "/api/ip", "truncate": 10})", {}, "application/json", 400},
      {"rate off the bundles",
       R"({"path": "/RedirectionFiles/x.txt", "rate": 100})",
       {},
       "application/json",
       400},
      {"bad_json off the time service",
       R"({"path": "/bundles/WinterEnvironment", "bad_json": true})",
       {},
       "application/json",
       400},
      {"a path nothing serves", R"({"path": "/nothing", "status": 500})", {}, "application/json", 400},
      {"a kind that does not exist", R"({"path": "/api/ip", "delay": 100})", {}, "application/json", 400},
      {"no kind at all", R"({"path": "/api/ip", "times": 1})", {}, "application/json", 400},
      {"a plain-text body, as a cross-origin form sends",
       R"({"path": "/api/ip", "status": 500})",
       {},
       "text/plain",
       415},
      {"another Host",
       R"({"path": "/api/ip", "status": 500})",
       {{"Host", "rebound.example:" + std::to_string(port_)}},
       "application/json",
       403},
      {"another port in Host",
       R"({"path": "/api/ip", "status": 500})",
       {{"Host", "127.0.0.1:1"}},
       "application/json",
       403},
      {"another Origin",
       R"({"path": "/api/ip", "status": 500})",
       {{"Origin", "http://pages.example"}},
       "application/json",
       403},
  };
  for (const auto& c : cases) EXPECT_EQ(post_fault(c.json, c.headers, c.type), c.status) << c.what;
  // Several refused rules would have made this path answer 500, so a 200 shows that none was kept.
  auto res = client().Get("/api/ip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << "no refused rule took effect";

  EXPECT_EQ(post_fault(R"({"path": "/bundles/DesertEnvironment", "truncate": 10, "rate": 1000})"), 200);
  EXPECT_EQ(post_fault(R"({"path": "/api/ip", "status": 503, "times": 1})",
                       {{"Host", "localhost:" + std::to_string(port_)}, {"Origin", "http://" + here}}),
            200);
  res = client().Get("/api/ip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 503);
  res = client().Get("/api/ip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << "the fault applied once";
  // Clearing the rules is held to the same Host check as adding them.
  EXPECT_EQ(client().Delete("/_faults", {{"Host", "elsewhere:80"}})->status, 403);
  EXPECT_EQ(client().Delete("/_faults")->status, 200);
}

TEST_F(ServicesServer, HelpListsTheFaultEndpointAndItsKinds) {
  // Runs the program directly instead of through start, since --help prints and exits without
  // serving.
  ChildProcess help({binary_.string(), "--help"}, home_.path(), "help");
  ASSERT_EQ(help.wait(10s), 0);
  // The kinds are searched with their quotes, so an ordinary word such as "rate" in the text does
  // not count.
  for (const char* word : {"/_faults", "--faults", "\"status\"", "\"delay_ms\"", "\"bad_json\"",
                           "\"truncate\"", "\"rate\"", "\"times\""})
    EXPECT_NE(help.out().find(word), std::string::npos) << word;
}

// Only loopback addresses are listened on; a name is never looked up, except localhost.
TEST_F(ServicesServer, ListensOnLoopbackAddressesOnly) {
  // Names that merely begin like a loopback address, a private address, both wildcard addresses,
  // and the short form 127.1, which some parsers read as 127.0.0.1.
  for (const char* host : {"127.0.0.1.example.com", "127.evil.example", "10.0.0.1", "0.0.0.0", "::", "127.1",
                           "localhost.example.com"}) {
    ChildProcess p(
        {binary_.string(), "--host", host, "--port", "0", "--data-dir", (home_.path() / "data").string()},
        home_.path(), "host", {"HOME=" + home_.str()});
    // The process has to end by itself with code 2; one that began to listen would run past the
    // ten seconds.
    EXPECT_EQ(p.wait(10s), 2) << host;
    EXPECT_NE(p.err().find("not a loopback address"), std::string::npos) << host << ": " << p.err();
  }
  // localhost is taken because it resolves to loopback here.
  for (const char* host : {"127.0.0.2", "localhost"}) {
    ASSERT_TRUE(start({"--host", host})) << host;
    httplib::Client other(host, port_);
    other.set_connection_timeout(5);
    auto res = other.Get("/api/ip");
    ASSERT_TRUE(res) << host;
    EXPECT_EQ(res->status, 200) << host;
  }
}

}  // namespace
