#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed again at the end of the test.
// It sits alone in a parent folder made for it: the game writes some files beside its data
// folder, and a name made from the process id alone comes round again with a reused id, so a
// later test would find an earlier one's files there.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cityracer-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    parent_ = pattern;
    path_ = parent_ / "data";
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(parent_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path parent_;
  std::filesystem::path path_;
};

}  // namespace testing_support
