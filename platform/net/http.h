#pragma once
// Web requests that never hold up a frame. Transfers run on one worker thread (libcurl's multi
// interface); what the game sees of them (progress, completion, the body) changes only at the
// start of a frame, in the world's input phase, so a timed step can wait on a request with
//
//   auto request = net::http(world()).get(url);
//   auto finished = [&request] { return request->done(); };
//   co_await engine::until(finished);
//
// Every transfer speaks only http and https, follows at most a few redirects, verifies TLS
// peers, gives up on a connection that does not open or a transfer that stalls, and stops at a
// byte limit. While the device is unreachable (the console's `network off`) every request fails
// at once with the error text "network unreachable".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace net {

inline constexpr const char* kUnreachable = "network unreachable";

struct Options {
  double timeout = 0;                   // seconds for the whole transfer; 0: only the limits below
  double connect_timeout = 15;          // seconds to open the connection
  double stall_seconds = 30;            // ends a transfer that moves less than a byte a second for this long
  std::uint64_t max_bytes = 16u << 20;  // the body may not be larger
  long max_redirects = 5;
  // Streams the body into this file instead of memory. It is written to a temporary file beside
  // it and renamed into place only when the whole transfer succeeded (and `verify` agreed), so
  // the file is never partial.
  std::string save_to;
  // Checks the finished temporary file before it is renamed into place; runs on the worker
  // thread. A non-empty result fails the request with that error text.
  std::function<std::string(const std::string& path)> verify;
};

struct Transfer;  // shared with the worker

class Request {
 public:
  // Finished: succeeded, failed or cancelled.
  bool done() const { return done_; }
  // Done without a transport error and with a 2xx answer (and the file in place, for save_to).
  bool succeeded() const { return done_ && error_.empty(); }
  // Why the request failed; empty while it runs and after success.
  const std::string& error() const { return error_; }
  long status() const { return status_; }
  std::uint64_t bytes_received() const { return received_; }
  // The size the server announced, or -1 while it is unknown.
  std::int64_t expected_size() const { return expected_; }
  // 0 to 1: the share of the announced size received; 1 only once the request is done.
  float progress() const;
  // The body, for requests kept in memory.
  const std::string& text() const { return text_; }
  const std::string& url() const { return url_; }
  // Stops the transfer; the request is then done with the error "cancelled".
  void cancel();

 private:
  friend class Http;
  std::shared_ptr<Transfer> transfer_;
  std::string url_;
  bool done_ = false;
  std::string error_;
  long status_ = 0;
  std::uint64_t received_ = 0;
  std::int64_t expected_ = -1;
  std::string text_;
};

using RequestPtr = std::shared_ptr<Request>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

class Http {
 public:
  explicit Http(engine::World& world);
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  RequestPtr get(std::string url, Options options = {});
  // A form post: the fields URL-encoded in the body, in the order given; nothing in the query.
  // It follows a redirect only to its own origin (scheme, host and port): one anywhere else
  // fails the request with "refused a redirect to another host (ORIGIN)", and the fields never
  // reach that host.
  RequestPtr post_form(std::string url, const FormFields& fields, Options options = {});

  // Requests not yet done.
  std::size_t active() const { return active_.size(); }

 private:
  class Worker;
  RequestPtr start(std::string url, std::string body, bool post, Options options);
  void publish();  // once a frame, on the frame loop

  engine::World& world_;
  std::unique_ptr<Worker> worker_;
  std::vector<RequestPtr> active_;
};

// The world's web client.
Http& http(engine::World& world);

// Whether a request to `url` can leave the device: false while the world's device is marked
// unreachable; loopback addresses are always reachable otherwise, other hosts only while some
// network interface besides loopback is up.
bool reachable(engine::World& world, const std::string& url);

// "a=1&b=two%20words": each name and value percent-encoded as a form submission encodes it.
std::string encode_form(const FormFields& fields);

}  // namespace net
