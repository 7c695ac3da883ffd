// What the preference store costs, next to what the disk itself costs: a read served from
// memory, a committed write, and the bare 4 KiB write + fdatasync that bounds any durable write.
// Set CR_BENCH_DIR to measure on another disk; the label says which filesystem was used.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs/store.h"

namespace {

namespace fs = std::filesystem;

class ScratchDir {
 public:
  ScratchDir() {
    const char* base = std::getenv("CR_BENCH_DIR");
    std::string pattern =
        ((base ? fs::path(base) : fs::temp_directory_path()) / "prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + pattern);
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const char* name) const { return path_ / name; }

  std::string filesystem() const {
    struct statfs info {};
    if (statfs(path_.c_str(), &info) != 0) return path_.string();
    const char* name = nullptr;
    switch (static_cast<unsigned long>(info.f_type)) {
      case 0xEF53:
        name = "ext4";
        break;
      case 0x01021994:
        name = "tmpfs";
        break;
      case 0x58465342:
        name = "xfs";
        break;
      case 0x9123683E:
        name = "btrfs";
        break;
      case 0x794C7630:
        name = "overlayfs";
        break;
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(info.f_type));
    return path_.parent_path().string() + " on " + (name ? name : hex);
  }

 private:
  fs::path path_;
};

// A store holding about as many keys as the game keeps, plus "coin".
std::unique_ptr<prefs::Store> open_populated(const fs::path& file) {
  auto store = prefs::Store::open(file);
  for (int i = 0; i < 100; ++i) store->set_int("setting." + std::to_string(i), i);
  store->set_int("coin", 1);
  return store;
}

void BM_PrefsReadPresentKey(benchmark::State& state) {
  ScratchDir dir;
  auto store = open_populated(dir / "prefs.db");
  for (auto _ : state) benchmark::DoNotOptimize(store->get_int("coin"));
}
BENCHMARK(BM_PrefsReadPresentKey)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PrefsReadAbsentKey(benchmark::State& state) {
  ScratchDir dir;
  auto store = open_populated(dir / "prefs.db");
  for (auto _ : state) benchmark::DoNotOptimize(store->get_int("no.such.key", 7));
}
BENCHMARK(BM_PrefsReadAbsentKey)->Repetitions(9)->ReportAggregatesOnly(true);

// Enough commits for the write-ahead log to reach its full size and be rewritten in place, the
// state of a store that the game has used for a while.
void write_a_while(prefs::Store& store, int* n) {
  for (int i = 0; i < 600; ++i) store.set_int("coin", ++*n);
}

void BM_PrefsCommittedWrite(benchmark::State& state) {
  ScratchDir dir;
  auto store = open_populated(dir / "prefs.db");
  int n = 1;
  write_a_while(*store, &n);
  for (auto _ : state) store->set_int("coin", ++n);
  state.SetLabel(dir.filesystem());
}
BENCHMARK(BM_PrefsCommittedWrite)->UseRealTime()->Iterations(2000)->Repetitions(5);

// The first writes of a session, on a store that earlier sessions have used.
void BM_PrefsCommittedWriteAfterReopen(benchmark::State& state) {
  ScratchDir dir;
  int n = 1;
  write_a_while(*open_populated(dir / "prefs.db"), &n);
  auto store = prefs::Store::open(dir / "prefs.db");
  for (auto _ : state) store->set_int("coin", ++n);
  state.SetLabel(dir.filesystem());
}
BENCHMARK(BM_PrefsCommittedWriteAfterReopen)->UseRealTime()->Iterations(100)->Repetitions(5);

void BM_BareWriteFdatasync(benchmark::State& state) {
  ScratchDir dir;
  int fd = open((dir / "bare.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the file");
    return;
  }
  std::vector<char> page(4096, 'x');
  // Allocate the block first: the loop rewrites it in place, the cheapest durable write there is.
  if (pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) || fdatasync(fd) != 0) {
    state.SkipWithError("cannot write the file");
  }
  for (auto _ : state) {
    page[0] = static_cast<char>(page[0] + 1);
    benchmark::DoNotOptimize(pwrite(fd, page.data(), page.size(), 0));
    benchmark::DoNotOptimize(fdatasync(fd));
  }
  close(fd);
  state.SetLabel(dir.filesystem());
}
BENCHMARK(BM_BareWriteFdatasync)->UseRealTime()->Iterations(2000)->Repetitions(5);

}  // namespace
