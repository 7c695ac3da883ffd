#pragma once
// The persistent preference store: int, float and string values by key.
// Every value lives in an SQLite file; each write is its own committed transaction, so no write
// the game has made is lost when the process is killed or the power fails. Reads are served
// from memory, since the game reads keys several times a frame.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace prefs {

class Results;

using Value = std::variant<int, float, std::string>;

class Store {
 public:
  virtual ~Store() = default;

  // Opens or creates the store file. A file that is unreadable or corrupt is moved aside
  // (with a log line naming both paths) and the store starts empty; it never throws for that.
  static std::unique_ptr<Store> open(const std::filesystem::path& file);
  // A store that keeps nothing on disk (tests, tools).
  static std::unique_ptr<Store> in_memory();

  // A key read with a kind it was not written with yields the default.
  int get_int(std::string_view key, int fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const;
  bool has_key(std::string_view key) const;
  std::optional<Value> find(std::string_view key) const;

  void set_int(std::string_view key, int value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);
  void delete_key(std::string_view key);

  // The race results table of the store's file; null for a store without a file of its own.
  virtual Results* race_results() { return nullptr; }

 protected:
  virtual const Value* lookup(std::string_view key) const = 0;
  virtual void put(std::string_view key, Value value) = 0;
  virtual void erase(std::string_view key) = 0;
};

// The store the game reads and writes. The program installs one at start-up; until then (and
// after uninstall) a process-wide in-memory store answers, so nothing ever dereferences null.
Store& current();
void install(Store* store);

inline int get_int(std::string_view key, int fallback = 0) {
  return current().get_int(key, fallback);
}
inline float get_float(std::string_view key, float fallback = 0.0f) {
  return current().get_float(key, fallback);
}
inline std::string get_string(std::string_view key, std::string_view fallback = {}) {
  return current().get_string(key, fallback);
}
inline bool has_key(std::string_view key) {
  return current().has_key(key);
}
inline void set_int(std::string_view key, int value) {
  current().set_int(key, value);
}
inline void set_float(std::string_view key, float value) {
  current().set_float(key, value);
}
inline void set_string(std::string_view key, std::string_view value) {
  current().set_string(key, value);
}
inline void delete_key(std::string_view key) {
  current().delete_key(key);
}

}  // namespace prefs
