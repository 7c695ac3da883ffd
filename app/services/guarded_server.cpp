/*
 * Serves httplib routes from a fixed pool of workers fed by one gate thread that polls the waiting
 * connections. A connection enters from the accept loop through inbox_, belongs to the gate while
 * its request gathers, moves through work_ to a worker, and returns through inbox_ if kept alive.
 * Whoever holds it at the moment is the one to close its descriptor. mutex_ guards work_, inbox_,
 * answering_ and stopping_, and a byte written to the wake_ pipe interrupts the gate's poll().
 */
#include "app/services/guarded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace services {

namespace {

// The accept loop hands each connection over at once, so it never waits on a client.
class HandOver : public httplib::TaskQueue {
 public:
  // Running the task on the accept thread is cheap, because process_and_close_socket() just queues
  // the connection.
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

int millis(std::chrono::milliseconds d) {
  // A deadline already past becomes 0; a negative timeout would make poll() wait forever. The
  // upper bound keeps the value within an int.
  return static_cast<int>(std::clamp<long long>(d.count(), 0, 1'000'000'000));
}

std::string status_text(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Service Unavailable";
  }
}

void address_of(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                : getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // On failure ip and port keep the values the caller gave them.
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* a = reinterpret_cast<sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

// One complete request, already received, and the connection its answer goes to. Reading past
// the request's end finds the end of the stream, so no route can wait on the client.
class FramedStream : public httplib::Stream {
 public:
  FramedStream(int fd, const std::string& request, std::chrono::milliseconds write_timeout)
      : fd_(fd), request_(request), write_timeout_(write_timeout) {}

  bool is_readable() const override { return at_ < request_.size(); }
  // The timeout covers one wait, not the whole answer. After close_connections() shuts the socket
  // down, the hang-up flag makes this false without waiting.
  bool is_writable() const override {
    pollfd p{fd_, POLLOUT, 0};
    int rc;
    do rc = poll(&p, 1, millis(write_timeout_));
    while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP));
  }
  // Returns 0 once the request is used up, which the caller sees as the end of the stream.
  ssize_t read(char* ptr, size_t size) override {
    size_t n = std::min(size, request_.size() - at_);
    std::memcpy(ptr, request_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do n = send(fd_, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { address_of(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address_of(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

 private:
  int fd_;
  // A reference, so the request must outlive the stream; in answer() both last until the function
  // returns.
  const std::string& request_;
  std::size_t at_ = 0;
  std::chrono::milliseconds write_timeout_;
};

// After an error answer the client may still be sending the body it was refused; reading a
// little of it for a moment lets the answer reach the client instead of a connection reset.
constexpr auto kLinger = std::chrono::milliseconds(1000);
// Limits what is discarded after a refusal; kLinger limits the time, and whichever is reached
// first closes the connection.
constexpr std::size_t kLingerBytes = 4 * 1024 * 1024;
constexpr std::size_t kReadChunk = 16 * 1024;

}  // namespace

GuardedServer::GuardedServer(const Limits& limits) : limits_(limits) {
  new_task_queue = [] { return new HandOver; };
  set_keep_alive_max_count(limits_.requests_per_connection);
  set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.idle_timeout).count());
  set_payload_max_length(limits_.max_body);
  // The pipe must exist before the gate starts polling it. Being non-blocking, it lets the gate
  // drain it until a read fails, and a full pipe cannot stall a writer.
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
  gate_ = std::thread([this] { gate_loop(); });
  for (std::size_t i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { worker_loop(); });
}

GuardedServer::~GuardedServer() {
  // The threads must be joined before the pipe they use is closed. If close_connections() has
  // already run, this call returns at once.
  close_connections();
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void GuardedServer::close_connections() {
  {
    // Setting stopping_ under the lock means no worker can miss it between testing its condition
    // and going to sleep. Descriptors in answering_ are shut down but not closed, as their workers
    // still use them and close them later.
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    // Answers being written fail at once instead of waiting for a slow reader.
    for (int fd : answering_) shutdown(fd, SHUT_RDWR);
  }
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
  work_ready_.notify_all();
  if (gate_.joinable()) gate_.join();
  for (auto& t : workers_) t.join();
  // The threads have ended, so nothing else touches the queues; requests still waiting are closed
  // unanswered.
  for (auto& w : work_) close_fd(w.connection.fd);
  work_.clear();
  for (auto& c : inbox_) close_fd(c.fd);
  inbox_.clear();
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  Connection c;
  c.fd = sock;
  // A new connection counts as started, so this deadline runs from acceptance and its first byte
  // does not extend it.
  c.deadline = Clock::now() + limits_.request_timeout;
  to_gate(std::move(c));
  return true;
}

void GuardedServer::to_gate(Connection c) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) {
      inbox_.push_back(std::move(c));
      // Moving the struct copies the integer descriptor, so it is cleared to show that the inbox
      // owns it now. Otherwise the check below would close a queued connection.
      c.fd = -1;
    }
  }
  if (c.fd >= 0) {
    close_fd(c.fd);
    return;
  }
  // Written after the connection is in the inbox, so the woken gate finds it. If the pipe is full
  // the write fails harmlessly: unread bytes are already there to wake the gate.
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
}

void GuardedServer::close_fd(int fd) {
  shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

void GuardedServer::refuse(Connection& c, int status, const std::string& reason, Clock::time_point now) {
  std::string body = reason + "\n";
  std::string text = "HTTP/1.1 " + std::to_string(status) + " " + status_text(status) +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body;
  // Small enough for an empty socket buffer; a client that left no room gets nothing.
  [[maybe_unused]] ssize_t n = send(c.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  // Closes just the sending side, which marks the end of the answer. The gate keeps the connection
  // and discards what arrives, so the caller must leave it in its list.
  shutdown(c.fd, SHUT_WR);
  c.refused = true;
  c.received.clear();
  c.received.shrink_to_fit();
  c.deadline = now + kLinger;
}

bool GuardedServer::advance(Connection& c, Clock::time_point now) {
  if (c.refused) return true;
  if (c.received.empty()) return true;
  // The clock starts at the first byte of a request and later bytes do not reset it, so sending
  // slowly gains no time.
  if (!c.started) {
    c.started = true;
    c.deadline = now + limits_.request_timeout;
  }
  Framing f = frame_request(c.received, limits_);
  if (f.kind == Framing::kRefused) {
    refuse(c, f.status, f.reason, now);
    return true;
  }
  if (f.kind == Framing::kIncomplete) {
    if (f.wants_continue && !c.continued) {
      static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      [[maybe_unused]] ssize_t n = send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      c.continued = true;
    }
    return true;
  }
  Work w;
  w.request = without_expect(std::string_view(c.received).substr(0, f.head));
  // With a head of 200 bytes, a length of 250 and 320 received, 50 body bytes are appended here
  // and the last 70 stay in received for the next request.
  w.request.append(c.received, f.head, f.length - f.head);
  c.received.erase(0, f.length);
  c.continued = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The connection is moved away only when there is room, so it is still intact for the refusal
    // below. After a false return the caller must not use it.
    if (work_.size() < limits_.queued) {
      w.connection = std::move(c);
      work_.push_back(std::move(w));
      work_ready_.notify_one();
      return false;
    }
  }
  refuse(c, 503, "the server is busy; try again", now);
  return true;
}

void GuardedServer::gate_loop() {
  std::vector<Connection> open;
  std::vector<pollfd> polled;
  std::vector<char> scratch(kReadChunk);
  while (true) {
    auto now = Clock::now();
    std::vector<Connection> arrived;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      arrived.swap(inbox_);
    }
    for (auto& c : arrived) {
      // A refused connection still joins the open list so that its answer can linger, which lets
      // the list exceed the limit for a while.
      bool full = open.size() >= limits_.connections;
      if (full) refuse(c, 503, "too many connections; try again", now);
      // A kept-alive connection may bring the start of its next request with it.
      if (!full && !advance(c, now)) continue;
      open.push_back(std::move(c));
    }

    // Entry 0 is the wake pipe, so open[i] belongs to polled[i + 1]; open must keep its order
    // until the loop below is done.
    polled.assign(1, pollfd{wake_[0], POLLIN, 0});
    auto soonest = Clock::time_point::max();
    for (auto& c : open) {
      polled.push_back(pollfd{c.fd, POLLIN, 0});
      soonest = std::min(soonest, c.deadline);
    }
    // The cast drops fractions: 2.7 ms left becomes 2, and the added 1 makes poll() wait past the
    // deadline instead of waking just before it. With no connections, only the pipe can end the
    // wait.
    int timeout = open.empty() ? -1
                               : millis(std::chrono::duration_cast<std::chrono::milliseconds>(soonest - now) +
                                        std::chrono::milliseconds(1));
    int rc = poll(polled.data(), polled.size(), timeout);
    // An interrupted poll() carries on: no connection is read in that round, but deadlines are
    // still checked.
    if (rc < 0 && errno != EINTR) break;
    if (polled[0].revents & POLLIN)
      while (::read(wake_[0], scratch.data(), scratch.size()) > 0) {
      }

    now = Clock::now();
    std::vector<Connection> kept;
    kept.reserve(open.size());
    for (std::size_t i = 0; i < open.size(); ++i) {
      Connection& c = open[i];
      bool alive = true;
      if (rc > 0 && polled[i + 1].revents) {
        std::size_t room =
            c.refused
                ? scratch.size()
                : std::min(kReadChunk, limits_.max_head + limits_.max_body + kReadChunk -
                                           std::min(c.received.size(), limits_.max_head + limits_.max_body));
        ssize_t n = recv(c.fd, scratch.data(), std::max<std::size_t>(room, 1), MSG_DONTWAIT);
        // Zero means the client has closed its side. The excepted errors are passing ones, so the
        // connection stays, still bound by its deadline.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          alive = false;
        } else if (n > 0 && c.refused) {
          c.dropped += static_cast<std::size_t>(n);
          if (c.dropped > kLingerBytes) alive = false;
        } else if (n > 0) {
          c.received.append(scratch.data(), static_cast<std::size_t>(n));
          if (!advance(c, now)) continue;  // a worker has it now
        }
      }
      if (alive && now >= c.deadline) {
        // A finished linger or a connection with nothing received is closed silently. A partly
        // received request gets a 408, and refuse() then sets a new deadline for the linger.
        if (c.refused || !c.started || c.received.empty())
          alive = false;
        else
          refuse(c, 408, "the request did not arrive in time", now);
      }
      if (alive)
        kept.push_back(std::move(c));
      else
        close_fd(c.fd);
    }
    open.swap(kept);
  }
  for (auto& c : open) close_fd(c.fd);
}

void GuardedServer::worker_loop() {
  while (true) {
    Work w;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [this] { return stopping_ || !work_.empty(); });
      // Stopping comes before queued work, which close_connections() closes after the join.
      if (stopping_) return;
      w = std::move(work_.front());
      work_.pop_front();
      // Done under the same lock as the pop, so close_connections() finds the connection in either
      // work_ or answering_, with no gap between.
      answering_.insert(w.connection.fd);
    }
    answer(w);
  }
}

void GuardedServer::answer(Work& w) {
  Connection& c = w.connection;
  FramedStream stream(c.fd, w.request, limits_.write_timeout);
  // Counts the current request too: with a limit of 5, the fifth gives 5 >= 5 and is the last.
  bool last = ++c.served >= limits_.requests_per_connection;
  bool closed = false;
  bool ok = process_request(stream, last, closed, nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removed before the descriptor can be closed; otherwise close_connections() could shut down
    // an unrelated connection that was given the same number.
    answering_.erase(c.fd);
  }
  if (!ok || closed || last) {
    close_fd(c.fd);
    return;
  }
  // Bytes of a following request may already be here. They get the request timeout, and the gate
  // examines them on arrival without waiting for more; an empty buffer gets the idle timeout.
  c.started = !c.received.empty();
  c.deadline = Clock::now() + (c.started ? limits_.request_timeout : limits_.idle_timeout);
  to_gate(std::move(c));
}

}  // namespace services
