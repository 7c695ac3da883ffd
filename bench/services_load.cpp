// The services server under hostile load: how long a normal request takes while 30 clients
// trickle one header line every 3 s (reconnecting whenever the server drops them), and the
// server's peak memory while a client sends a 1 GB request body.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The server built beside this program, or CR_SERVICES.
fs::path server_binary() {
  // The variable is taken as given, so a relative path counts from the working directory.
  if (const char* s = std::getenv("CR_SERVICES")) return s;
  // The first parent_path drops the program's own file name and the second climbs out of its
  // directory: /b/bench/prog gives /b, then /b/app/services/cityracer-services.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "services" /
         "cityracer-services";
}

// Owns one child server and its scratch directory. The constructor blocks until the port is known
// or about 4 s have passed; a port still 0 afterwards is how the benchmarks recognise a failed
// start.
struct Server {
  Server() {
    // The process id keeps parallel runs apart, but two Server objects alive in one process would
    // share this directory and its port file.
    dir = fs::temp_directory_path() / ("cityracer-services-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string port_file = (dir / "port").string(), binary = server_binary().string();
    std::vector<std::string> args = {
        binary, "--port", "0", "--port-file", port_file, "--data-dir", (dir / "data").string()};
    // These two entries are the child's whole environment, since nothing is inherited from this
    // process.
    std::vector<std::string> env = {"HOME=" + dir.string(),
                                    "CITYRACER_SETTINGS=" + (dir / "settings.json").string()};
    // The pointers lead into the strings of args and env, so neither vector may change before the
    // spawn. Both arrays must end in a null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // posix_spawn returns an error number and may leave pid unspecified on failure, so pid is put
    // back to -1 for the destructor.
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // At most 400 waits of 10 ms, 4 s in all. The size is checked too because the file can exist
    // before the number is written.
    for (int i = 0; i < 400 && !(fs::exists(port_file) && fs::file_size(port_file) > 0); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A missing or empty file leaves port at 0.
    std::ifstream(port_file) >> port;
  }
  ~Server() {
    // Without this guard a failed spawn would call kill(-1), which signals every process this user
    // may signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      // Waiting reaps the child and makes sure it has stopped writing before its directory is
      // removed.
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    // Removal also takes the port file away, so the next Server in this process cannot read an old
    // port. The error_code form reports failure without throwing from a destructor.
    fs::remove_all(dir, ec);
  }
  // The server's peak resident memory so far, in MB.
  double peak_mb() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    // The kernel gives the value in kB, and stod skips the leading blanks and stops at the unit:
    // "VmHWM: 20480 kB" gives 20. If the process or the line is gone the result is -1.
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
  }
  fs::path dir;
  pid_t pid = -1;
  int port = 0;
};

// Returns a connected loopback socket that the caller must close, or -1. A failed socket call ends
// in the same -1, as connect rejects the bad descriptor.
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

// Clients that send a request head one line every 3 s, and connect again when dropped.
class SlowClients {
 public:
  // One thread drives all the connections, and a slot holding -1 is waiting to be connected again.
  // With a count of 0 the loop just sleeps in poll, which gives the baseline run.
  SlowClients(int port, int count) {
    thread_ = std::thread([this, port, count] {
      std::vector<int> fds(static_cast<std::size_t>(count), -1);
      auto next = Clock::now();
      while (!stop_) {
        for (int& fd : fds) {
          if (fd < 0) {
            fd = connect_to(port);
            // 22 is the length of the request line with its CRLF. No blank line ever follows, so
            // the request head stays unfinished. MSG_NOSIGNAL turns a write to a closed connection
            // into an error instead of a fatal SIGPIPE.
            if (fd >= 0 && send(fd, "GET /api/ip HTTP/1.1\r\n", 22, MSG_NOSIGNAL) < 0) {
              close(fd);
              fd = -1;
            }
            if (fd >= 0) ++connections_;
          }
        }
        // The first header line goes out in the first pass. Later times are counted from the
        // schedule, not from now, so delays do not add up.
        if (Clock::now() >= next) {
          for (int& fd : fds)
            if (fd >= 0 && send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL) < 0) {
              close(fd);
              fd = -1;
            }
          next += std::chrono::seconds(3);
        }
        // Anything the server sends (its time-out answer) or a close ends that connection.
        std::vector<pollfd> p;
        // Empty slots are passed as well: poll ignores negative descriptors, and p[i] keeps
        // matching fds[i].
        for (int fd : fds) p.push_back({fd, POLLIN, 0});
        // The 50 ms limit paces reconnection and lets the thread notice stop_ soon.
        poll(p.data(), p.size(), 50);
        for (std::size_t i = 0; i < fds.size(); ++i)
          if (fds[i] >= 0 && (p[i].revents & (POLLIN | POLLHUP | POLLERR))) {
            close(fds[i]);
            fds[i] = -1;
          }
      }
      for (int fd : fds)
        if (fd >= 0) close(fd);
    });
  }
  ~SlowClients() {
    // The flag must be set before the join, or the loop would never end.
    stop_ = true;
    thread_.join();
  }
  long connections() const { return connections_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> connections_{0};
  std::thread thread_;
};

void BM_AnswerWhileSlowClientsWait(benchmark::State& state) {
  Server server;
  if (server.port == 0) {
    state.SkipWithError("the services server did not start");
    return;
  }
  SlowClients slow(server.port, static_cast<int>(state.range(0)));
  std::this_thread::sleep_for(std::chrono::seconds(4));  // every slow client is connected and trickling
  std::vector<double> times;
  int failed = 0;
  for (auto _ : state) {
    // A new client for each request, so the measured time includes getting a connection accepted.
    httplib::Client client("127.0.0.1", server.port);
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    auto start = Clock::now();
    auto res = client.Get("/api/ip");
    std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    times.push_back(took.count() * 1000);
    // Failed requests stay in times too, so a time-out shows up in max_ms.
    if (!res || res->status != 200) ++failed;
    // Spread over more than the server's request time limit, so the slow clients are dropped
    // and come back while this runs; a server they starve is given up on after a few misses.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (failed >= 3) {
      state.SkipWithError("requests time out while the slow clients wait");
      break;
    }
  }
  std::sort(times.begin(), times.end());
  // At least one time is present, as the loop breaks only after a push. For 600 sorted times this
  // picks index 300, the upper of the two middle ones.
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["max_ms"] = times.back();
  state.counters["failed"] = failed;
  state.counters["slow_connections"] = static_cast<double>(slow.connections());
}
// 600 iterations with a 20 ms pause last at least 12 s; manual time keeps those pauses out of the
// result.
BENCHMARK(BM_AnswerWhileSlowClientsWait)
    ->Arg(0)
    ->Arg(30)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PeakMemoryUnderAHugeBody(benchmark::State& state) {
  // The argument is in MiB: 1024 << 20 is 1073741824 bytes.
  const std::uint64_t body = static_cast<std::uint64_t>(state.range(0)) << 20;
  for (auto _ : state) {
    Server server;
    if (server.port == 0) {
      state.SkipWithError("the services server did not start");
      return;
    }
    double before = server.peak_mb();
    int fd = connect_to(server.port);
    std::string head =
        "POST /NotiService/UserRegisterCC HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port) +
        "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body) +
        "\r\n\r\n";
    send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    // Sends the body as fast as the server takes it, until it answers or closes.
    std::string chunk(1 << 20, 'a');
    std::uint64_t sent = 0;
    std::string answer;
    auto start = Clock::now();
    double answered_ms = -1;
    while (sent < body) {
      // Waiting for both directions lets an early refusal be seen while the body is still going
      // out.
      pollfd p{fd, POLLIN | POLLOUT, 0};
      poll(&p, 1, 1000);
      if (p.revents & POLLIN) {
        char buf[512];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        if (answered_ms < 0)
          answered_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        answer.append(buf, static_cast<std::size_t>(n));
      }
      if (p.revents & (POLLERR | POLLHUP)) break;
      if (p.revents & POLLOUT) {
        // A non-blocking send may take only part of the chunk, and sent advances by that part.
        // EAGAIN means the socket buffer is full, so the loop polls again.
        ssize_t n = send(fd, chunk.data(), std::min<std::uint64_t>(chunk.size(), body - sent),
                         MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN) break;
        if (n > 0) sent += static_cast<std::uint64_t>(n);
      }
    }
    close(fd);
    state.counters["peak_before_MB"] = before;
    // The kernel keeps this figure as a high-water mark, so memory already released still counts.
    state.counters["peak_after_MB"] = server.peak_mb();
    state.counters["body_sent_MB"] = static_cast<double>(sent) / (1 << 20);
    state.counters["answer_ms"] = answered_ms;
    // The label is the answer's status line, or empty if nothing came back.
    state.SetLabel(answer.substr(0, answer.find("\r\n")));
  }
}
BENCHMARK(BM_PeakMemoryUnderAHugeBody)
    ->Arg(1024)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
