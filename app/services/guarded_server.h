#pragma once
// An HTTP server that slow or greedy clients cannot starve. A single gate thread gathers each
// request's head and body from every connection at once, within a time limit and a size limit
// checked against the head before any body is read; only complete requests go to the bounded
// pool of workers that run the routes. Kept-alive connections go back to the gate between
// requests, so an idle or trickling client never holds a worker.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/services/request_frame.h"

namespace services {

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(const Limits& limits = {});
  ~GuardedServer() override;
  GuardedServer(const GuardedServer&) = delete;
  GuardedServer& operator=(const GuardedServer&) = delete;

  // Ends the gate and the workers and closes every connection; call once listening has ended.
  void close_connections();

 private:
  using Clock = std::chrono::steady_clock;

  struct Connection {
    int fd = -1;
    std::string received;        // bytes of requests not yet answered
    Clock::time_point deadline;  // when the gate gives up on this connection
    bool started = true;         // bytes of the next request have arrived (or it is new)
    bool continued = false;      // "100 Continue" was sent for the current request
    bool refused = false;        // answered with an error: what still arrives is dropped
    std::size_t dropped = 0;     // bytes dropped since then
    std::size_t served = 0;      // requests answered on this connection
  };
  struct Work {
    Connection connection;
    std::string request;  // one complete request: head and body
  };

  // Called by the accept loop for each new connection: the gate takes it at once.
  bool process_and_close_socket(socket_t sock) override;

  void gate_loop();
  void worker_loop();
  void to_gate(Connection c);
  // False when the connection is gone (closed, or handed to a worker).
  bool advance(Connection& c, Clock::time_point now);
  void refuse(Connection& c, int status, const std::string& reason, Clock::time_point now);
  void answer(Work& w);
  void close_fd(int fd);

  Limits limits_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::deque<Work> work_;
  std::vector<Connection> inbox_;  // new connections and kept-alive ones back from a worker
  std::set<int> answering_;        // connections a worker has, shut down when the server stops
  bool stopping_ = false;
  int wake_[2] = {-1, -1};
  std::thread gate_;
  std::vector<std::thread> workers_;
};

}  // namespace services
