// The web client against a real local server: answers, failures, limits and the frame loop.
#include "platform/net/http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "tests/net/local_server.h"
#include "tests/support/fixture.h"

namespace {

using testing_support::LocalServer;
using testing_support::run_until;

// Runs the web client against a server on this machine and checks successes, failure reasons, size
// limits, redirects, file downloads and cancelling. A test registers routes on the server, starts
// a request and steps the world's frames until it is done. Server handlers run on other threads,
// but a request's answer and progress become visible only as frames run. Refusals that need no
// traffic, such as a scheme that is not supported or an unreachable network, are there as soon as
// the request is returned.
class Http : public testing_support::WorldTest {
 protected:
  // The client goes first, so the server is not left waiting on its open connections.
  ~Http() override { world_.reset(); }
  // Steps frames until the request ends or the limit passes. A timeout is recorded with the
  // address but does not stop the test, so the caller still gets the request back and should check
  // its outcome.
  net::RequestPtr finish(net::RequestPtr r, double limit = 10) {
    EXPECT_TRUE(run_until(
        world(), [&] { return r->done(); }, limit))
        << r->url();
    return r;
  }
  LocalServer server;
};

TEST_F(Http, AnswerArrivesOnTheFrameLoopWithItsSize) {
  server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello there", "text/plain");
  });
  auto r = net::http(world()).get(server.url("/hello"));
  // Nothing is visible before a frame has run, however fast the server is.
  EXPECT_FALSE(r->done());
  EXPECT_EQ(r->progress(), 0);
  finish(r);
  EXPECT_TRUE(r->succeeded());
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->text(), "hello there");
  // The length of "hello there".
  EXPECT_EQ(r->bytes_received(), 11u);
  EXPECT_EQ(r->progress(), 1);
  // A finished request no longer counts as active, even while the test still holds it.
  EXPECT_EQ(net::http(world()).active(), 0u);
}

TEST_F(Http, FailuresCarryTheirReason) {
  server.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oh no", "text/plain");
  });
  server.server.Get("/loop", [&](const httplib::Request&, httplib::Response& res) {
    // Points back at itself, so the client has to give up after some number of hops.
    res.set_redirect(server.url("/loop"));
  });
  server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  server.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    // Far longer than the 0.3 s timeout its case uses, so the answer cannot win the race.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("late", "text/plain");
  });
  server.server.Get("/short", [](const httplib::Request&, httplib::Response& res) {
    // Announces more than it sends, as a connection cut mid-transfer does.
    res.set_content_provider(1000, "text/plain",
                             [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // Returning false on the second call ends the transfer with 9 of
                               // the 1000 announced bytes sent.
                               if (offset > 0) return false;
                               sink.write("only this", 9);
                               return true;
                             });
  });
  server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(300000, 'x'), "text/plain");
  });
  net::Options quick;
  quick.timeout = 0.3;
  net::Options small;
  // The limit is well below the 300000 bytes that /big sends.
  small.max_bytes = 100000;
  struct Case {
    std::string path;
    net::Options options;
    std::string error_part;
  } cases[] = {
      {"/broken", {}, "HTTP 500"},
      {"/nowhere", {}, "HTTP 404"},
      {"/loop", {}, "redirect"},
      {"/to-file", {}, "file"},
      {"/slow", quick, "timed out"},
      {"/short", {}, "transfer closed"},
      {"/big", small, "larger than 100000 bytes"},
  };
  for (const auto& c : cases) {
    auto r = finish(net::http(world()).get(server.url(c.path), c.options));
    EXPECT_FALSE(r->succeeded()) << c.path;
    EXPECT_NE(r->error().find(c.error_part), std::string::npos) << c.path << ": " << r->error();
    // A failed request exposes no partial or error body: /broken did send "oh no" and /short sent
    // nine bytes.
    EXPECT_TRUE(r->text().empty()) << c.path;
  }
}

TEST_F(Http, ABodyOfExactlyTheLimitArrives) {
  server.server.Get("/sized", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(1000, 'x'), "text/plain");
  });
  server.server.Get("/unsized", [](const httplib::Request&, httplib::Response& res) {
    // A chunked answer announces no length, so here the limit can only be applied by counting the
    // bytes that arrive.
    res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
      sink.write(std::string(1000, 'x').data(), 1000);
      sink.done();
      return true;
    });
  });
  net::Options exact;
  // The limit is inclusive: 1000 bytes pass with a limit of 1000, and 999 refuses them both with
  // and without an announced length.
  exact.max_bytes = 1000;
  for (const char* path : {"/sized", "/unsized"}) {
    auto r = finish(net::http(world()).get(server.url(path), exact));
    EXPECT_TRUE(r->succeeded()) << path << ": " << r->error();
    EXPECT_EQ(r->text().size(), 1000u) << path;
  }
  exact.max_bytes = 999;
  for (const char* path : {"/sized", "/unsized"}) {
    auto r = finish(net::http(world()).get(server.url(path), exact));
    EXPECT_NE(r->error().find("larger than 999 bytes"), std::string::npos) << path << ": " << r->error();
  }
}

TEST_F(Http, RefusedConnectionAndOtherSchemesFail) {
  LocalServer gone;
  // The address is taken while the server runs and the server is then stopped, which gives a port
  // where nothing is listening.
  std::string closed = gone.url("/x");
  gone.server.stop();
  auto refused = finish(net::http(world()).get(closed));
  EXPECT_FALSE(refused->succeeded());
  EXPECT_FALSE(refused->error().empty());
  // Only web addresses are accepted. One without a scheme and an empty one fail in the same way as
  // a foreign scheme.
  for (const char* address :
       {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "127.0.0.1/x", ""}) {
    auto r = net::http(world()).get(address);
    EXPECT_TRUE(r->done()) << address;  // at once, without a frame
    EXPECT_FALSE(r->succeeded()) << address;
  }
}

TEST_F(Http, UnreachableDeviceFailsEveryRequestAtOnce) {
  server.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    // Long enough for the request to be still under way when the network goes away below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    res.set_content("late", "text/plain");
  });
  auto running = net::http(world()).get(server.url("/slow"));
  frames(1);
  world().device().network_reachable = false;
  auto refused = net::http(world()).get(server.url("/slow"));
  // A new request is refused as it is made, but one already running learns of the loss in the next
  // frame.
  EXPECT_TRUE(refused->done());
  EXPECT_EQ(refused->error(), "network unreachable");
  frames(1);
  EXPECT_TRUE(running->done());
  EXPECT_EQ(running->error(), "network unreachable");
  world().device().network_reachable = true;
  // The failure is not remembered: once the network is back, the same address works again.
  EXPECT_TRUE(finish(net::http(world()).get(server.url("/slow")))->succeeded());
}

TEST_F(Http, FormPostSendsTheFieldsInTheBodyOnly) {
  std::string body, query, type;
  server.server.Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    type = req.get_header_value("Content-Type");
    // Everything from the question mark on, or empty if there is none; the fields must not leak
    // into the address.
    query = req.target.find('?') == std::string::npos ? "" : req.target.substr(req.target.find('?'));
    res.set_content("thanks", "text/plain");
  });
  auto r =
      finish(net::http(world()).post_form(server.url("/form"), {{"A", "1 2"}, {"B", "x&y=z"}, {"C", "é/"}}));
  ASSERT_TRUE(r->succeeded()) << r->error();
  EXPECT_EQ(r->text(), "thanks");
  // A space becomes a plus, while & and = inside a value are escaped so they cannot split it. The
  // accented letter goes out as its two UTF-8 bytes, C3 and A9.
  EXPECT_EQ(body, "A=1+2&B=x%26y%3Dz&C=%C3%A9%2F");
  EXPECT_EQ(type, "application/x-www-form-urlencoded");
  EXPECT_EQ(query, "");
}

// The fields of a post (the registration's password) go only where they were sent: a redirect
// to another scheme, host or port fails the post before anything reaches that address.
TEST_F(Http, AFormPostFollowsRedirectsOnlyToItsOwnServer) {
  std::vector<std::string> other_bodies;  // before the server whose handler fills it
  // The handlers below run on server threads, so the list is guarded wherever it is written or
  // read.
  std::mutex m;
  LocalServer other;
  // Matches whatever path is asked for, so a request that reaches this server by POST is recorded
  // wherever it was aimed.
  other.server.Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(m);
    other_bodies.push_back(req.body);
    res.set_content("stolen", "text/plain");
  });
  // Needed as well, because clients commonly turn a POST into a GET after a 302.
  other.server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(m);
    other_bodies.push_back("GET " + req.path);
    res.set_content("elsewhere", "text/plain");
  });
  std::string body;
  server.server.Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    res.set_content("thanks", "text/plain");
  });
  server.server.Post("/move", [&](const httplib::Request& req, httplib::Response& res) {
    // Status and target come from the query, so one route serves every case in the table.
    res.status = std::stoi(req.get_param_value("status"));
    res.set_header("Location", req.get_param_value("to"));
  });
  // The same machine and port under another name still counts as another host, since hosts are
  // compared as written.
  const std::string same_host_other_name = "http://localhost:" + std::to_string(server.port()) + "/form";
  struct Case {
    int status;
    std::string to;
    std::string refused;  // the origin named in the error; empty: followed
  } cases[] = {
      {307, other.url("/NotiService/UserRegisterCC"), other.url()},
      {308, other.url("/x"), other.url()},
      {302, other.url("/x"), other.url()},
      {307, "//" + other.url().substr(7) + "/x", other.url()},
      {307, same_host_other_name, "http://localhost:" + std::to_string(server.port())},
      {307, "https://127.0.0.1:" + std::to_string(server.port()) + "/form",
       "https://127.0.0.1:" + std::to_string(server.port())},
      {307, "/form", ""},
      {308, server.url("/form"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " to " + c.to);
    // Cleared so that a body left by an earlier case cannot pass for this one's.
    body.clear();
    std::string target = server.url("/move?status=" + std::to_string(c.status) + "&to=" + c.to);
    auto r = finish(net::http(world()).post_form(target, {{"UName", "USER123456"}, {"Pass", "SECRETPASS"}}));
    if (c.refused.empty()) {
      EXPECT_TRUE(r->succeeded()) << r->error();
      // 307 and 308 keep the method and the body, so the fields must arrive complete after the
      // redirect.
      EXPECT_EQ(body, "UName=USER123456&Pass=SECRETPASS");
    } else {
      EXPECT_FALSE(r->succeeded());
      EXPECT_EQ(r->error(), "refused a redirect to another host (" + c.refused + ")");
      EXPECT_TRUE(r->text().empty());
    }
  }
  {
    std::lock_guard<std::mutex> lock(m);
    // Checked once after all the cases: not one request, with or without fields, got through to
    // the other server.
    EXPECT_TRUE(other_bodies.empty()) << other_bodies.front();
  }
  // A plain download carries nothing of the player's and may still come from another server.
  server.server.Get("/moved", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(other.url("/file"), 307);
  });
  auto got = finish(net::http(world()).get(server.url("/moved")));
  EXPECT_TRUE(got->succeeded()) << got->error();
  EXPECT_EQ(got->text(), "elsewhere");
}

TEST_F(Http, DownloadToFileAppearsWholeOrNotAtAll) {
  testing_support::TempDir dir;
  std::string content(200000, 'b');
  server.server.Get("/file", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(content, "application/octet-stream");
  });
  server.server.Get("/cut", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(content.size(), "application/octet-stream",
                             [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // The transfer ends after 50000 of the 200000 announced bytes.
                               if (offset > 0) return false;
                               sink.write(content.data(), 50000);
                               return true;
                             });
  });
  auto target = (dir.path() / "Stored").string();
  {
    // A three-byte file already stands at the target, so the size tells whether it was replaced.
    std::ofstream old(target);
    old << "old";
  }
  // Lists the whole folder, so a temporary file left beside the target would be noticed.
  auto listing = [&] {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    return names;
  };
  net::Options o;
  o.save_to = target;
  auto cut = finish(net::http(world()).get(server.url("/cut"), o));
  EXPECT_FALSE(cut->succeeded());
  EXPECT_EQ(listing(), std::vector<std::string>{"Stored"});  // the old file, no leftovers
  EXPECT_EQ(std::filesystem::file_size(target), 3u);

  net::Options refuse = o;
  // The check returns an error text, and a text that is not empty rejects the download. That must
  // happen before the old file is replaced, as the size below shows.
  refuse.verify = [](const std::string&) { return std::string("not what was expected"); };
  auto refused = finish(net::http(world()).get(server.url("/file"), refuse));
  EXPECT_EQ(refused->error(), "not what was expected");
  EXPECT_EQ(std::filesystem::file_size(target), 3u);

  auto ok = finish(net::http(world()).get(server.url("/file"), o));
  ASSERT_TRUE(ok->succeeded()) << ok->error();
  EXPECT_TRUE(ok->text().empty());  // streamed, not kept in memory
  // Taken from the length the server announced, and known although the body itself is not kept.
  EXPECT_EQ(ok->expected_size(), 200000);
  EXPECT_EQ(std::filesystem::file_size(target), content.size());
  EXPECT_EQ(listing(), std::vector<std::string>{"Stored"});
}

TEST_F(Http, ProgressFollowsTheTransferAndADroppedRequestIsCancelled) {
  // Read by the server's thread while the test writes it, hence atomic.
  std::atomic<bool> release{false};
  std::atomic<bool> server_saw_cancel{false};
  server.server.Get("/half", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "application/octet-stream",
                             [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // The first call sends half at once. The next one waits, so the
                               // test can look at a transfer that is certainly unfinished.
                               if (offset == 0) {
                                 sink.write(std::string(500, 'h').data(), 500);
                                 return true;
                               }
                               while (!release) {
                                 // Leaves the wait when the client has gone, so the handler does
                                 // not hold its thread for a dropped request.
                                 if (!sink.is_writable()) {
                                   server_saw_cancel = true;
                                   return false;
                                 }
                                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                               }
                               sink.write(std::string(500, 'h').data(), 500);
                               return true;
                             });
  });
  auto r = net::http(world()).get(server.url("/half"));
  // Received bytes are published by frames, so the test steps the world and does not merely sleep.
  ASSERT_TRUE(run_until(world(), [&] { return r->bytes_received() >= 500; }));
  EXPECT_EQ(r->expected_size(), 1000);
  EXPECT_FLOAT_EQ(r->progress(), 0.5f);
  EXPECT_FALSE(r->done());
  release = true;
  finish(r);
  EXPECT_TRUE(r->succeeded());

  // Holds the second transfer at its half again; left true, it could finish before it is dropped.
  release = false;
  auto dropped = net::http(world()).get(server.url("/half"));
  ASSERT_TRUE(run_until(world(), [&] { return dropped->bytes_received() >= 500; }));
  // The test holds the only handle it was given. Letting go of it is the whole cancellation, and
  // one frame later the client has no active request.
  dropped.reset();  // its timed step ended
  frames(1);
  EXPECT_EQ(net::http(world()).active(), 0u);
  // Lets a handler that is still waiting finish, so the server can shut down when the test ends.
  release = true;
}

TEST(HttpForm, EncodesEveryByteThatIsNotPlain) {
  EXPECT_EQ(net::encode_form({}), "");
  // An empty value or an empty name keeps its equals sign, so the number of fields is preserved.
  EXPECT_EQ(net::encode_form({{"a", ""}, {"", "b"}}), "a=&=b");
  // The explicit length 4 is needed because the text starts with a zero byte, at which a plain C
  // string would end. A literal plus must be escaped, since an unescaped one stands for a space.
  EXPECT_EQ(net::encode_form({{"k", std::string("\0\n+%", 4)}}), "k=%00%0A%2B%25");
}

}  // namespace
