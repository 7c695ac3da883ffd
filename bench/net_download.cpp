// Bundle downloads from a local server: the game's client against the curl command line on the
// same file in the same run (throughput), and how much the process's peak memory grows while a
// 30 MB file streams to disk.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/world.h"
#include "platform/net/http.h"

// A static fixture writes a 30 MB file once and serves it over loopback HTTP from its own thread,
// and three benchmarks download it from there. Two of them report throughput: one drives the
// game's client through world steps, the other spawns a curl process for each download. The third
// reads this process's memory figures from /proc before and after a download and reports the
// largest growth. The server runs in the same process, so its own buffers count towards that
// growth.
extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kFileBytes = 30'000'000;

struct Fixture {
  Fixture() {
    dir = fs::temp_directory_path() / ("cityracer-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    source = (dir / "source").string();
    std::ofstream out(source, std::ios::binary);
    std::string block(1 << 20, '\0');
    // Takes bits 24 to 31 of the product, so neighbouring bytes differ: i = 0 gives 0 and i = 1
    // gives 0x9E.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 24);
    for (std::size_t left = kFileBytes; left > 0;) {
      // The last write is short: 28 full blocks make 29,360,128 bytes, leaving 639,872.
      std::size_t n = std::min(left, block.size());
      out.write(block.data(), static_cast<std::streamsize>(n));
      left -= n;
    }
    // Flushes the stream's buffer, so the whole file is on hand before a request can read it.
    out.close();
    // Served as the services server serves bundles: streamed from the file in chunks.
    server.Get("/bundle", [this](const httplib::Request&, httplib::Response& res) {
      // Each request has its own stream and read position. The provider runs after this handler
      // returns, so its captured shared_ptr keeps the stream open.
      auto file = std::make_shared<std::ifstream>(source, std::ios::binary);
      res.set_content_provider(kFileBytes, "application/octet-stream",
                               [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 // The library calls again with a higher offset until kFileBytes
                                 // are sent: 114 chunks of 262,144 bytes, then one of 115,584.
                                 std::size_t want = std::min<std::size_t>(length, 256 * 1024);
                                 std::string buf(want, '\0');
                                 file->seekg(static_cast<std::streamoff>(offset));
                                 file->read(buf.data(), static_cast<std::streamsize>(want));
                                 return sink.write(buf.data(), static_cast<std::size_t>(file->gcount()));
                               });
    });
    // Binding comes before the thread starts, because the URL needs the port the system picked.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    url = "http://127.0.0.1:" + std::to_string(port) + "/bundle";
  }
  ~Fixture() {
    // Stopping makes the listen call return, so the join can finish; the directory goes only after
    // the server thread has ended.
    server.stop();
    thread.join();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string source, url;
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

Fixture& fixture() {
  // Built on the first call, which each benchmark makes before its timed loop, and destroyed at
  // program exit.
  static Fixture f;
  return f;
}

// The game's way: a request the frame loop completes, frames a millisecond apart.
void download_with_game_client(engine::World& world, const std::string& url, const std::string& target) {
  net::Options o;
  o.save_to = target;
  // 64 MiB is 67,108,864 bytes, which leaves room above kFileBytes.
  o.max_bytes = 64u << 20;
  auto r = net::http(world).get(url, o);
  while (!r->done()) {
    world.step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!r->succeeded()) throw std::runtime_error(r->error());
}

void BM_GameClient(benchmark::State& state) {
  auto& f = fixture();
  engine::World world;
  std::string target = (f.dir / "game").string();
  for (auto _ : state) download_with_game_client(world, f.url, target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

void BM_CurlCommandLine(benchmark::State& state) {
  auto& f = fixture();
  std::string target = (f.dir / "curl").string();
  for (auto _ : state) {
    // argv needs writable strings, hence the fresh copies of the path and URL.
    std::string out = target;
    std::string url = f.url;
    char* argv[] = {const_cast<char*>("curl"),
                    const_cast<char*>("-s"),
                    const_cast<char*>("-o"),
                    out.data(),
                    url.data(),
                    nullptr};
    pid_t pid = 0;
    // Looks curl up on PATH and returns an error number on failure, not -1.
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("curl not found");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("curl failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

// Peak resident memory growth over one 30 MB download (the peak is reset first).
void BM_PeakMemoryGrowth(benchmark::State& state) {
  auto& f = fixture();
  engine::World world;
  std::string target = (f.dir / "memory").string();
  download_with_game_client(world, f.url, target);  // threads and buffers exist before measuring
  double worst = 0;
  for (auto _ : state) {
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    long before = status_kib("VmRSS:");
    download_with_game_client(world, f.url, target);
    long peak = status_kib("VmHWM:");
    // Keeps the largest growth of the runs, in MiB: a rise of 2048 KiB counts as 2.
    worst = std::max(worst, static_cast<double>(peak - before) / 1024.0);
  }
  state.counters["peak_growth_MiB"] = worst;
}

}  // namespace

// Wall time is used because much of the work happens outside the benchmark's thread, in the server
// and in the curl process.
BENCHMARK(BM_GameClient)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_PeakMemoryGrowth)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
