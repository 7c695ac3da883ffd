#pragma once
// The history of the player's races: one row per race, kept in a table of its own in the
// preference store's file, each row committed as the race's result is decided, as durably as a
// preference. Reads are served from memory.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prefs {

struct RaceResult {
  std::int64_t id = 0;             // set by the table
  std::string scene;               // the race scene: "London", "Chapter1", "SampleScene"
  int level = 0;                   // level index within the scene
  int place = 0;                   // the player's place as the race decided it; 0: the race gave none
  double seconds = 0;              // how long the race ran, from its start to its result
  std::optional<double> best_lap;  // the player's fastest lap, in lap races that saw one
  int coins = 0;                   // what the result paid
};

struct LevelBest {
  int races = 0;
  int place = 0;                   // the best place of those races; 0 while none gave a place
  std::optional<double> best_lap;  // the fastest lap of those races
};

class Results {
 public:
  virtual ~Results() = default;

  // Keeps a race and returns its id. A row the file refuses is logged and kept for this session.
  std::int64_t add(RaceResult result);
  // What race `id` paid, as the coins come in after its result.
  void set_coins(std::int64_t id, int coins);

  const std::vector<RaceResult>& all() const { return rows_; }  // oldest first
  LevelBest best(std::string_view scene, int level) const;

 protected:
  explicit Results(std::vector<RaceResult> rows = {});
  // Writes the row to the file; returns its id there, or 0 when it could not be written.
  virtual std::int64_t insert(const RaceResult& result) = 0;
  // False when the file refused it (logged).
  virtual bool update_coins(std::int64_t id, int coins) = 0;

 private:
  std::vector<RaceResult> rows_;
  std::vector<std::int64_t> unsaved_coins_;  // rows whose coins in the file are not those in memory
  std::int64_t session_ids_ = 0;             // ids for rows the file refused: negative, never in the file
};

// Results that live in memory only (tests, tools, and a store without a file).
std::unique_ptr<Results> results_in_memory();

// The results the game writes and reads. The program installs the store file's table at
// start-up; until then (and after uninstall) a process-wide in-memory one answers.
Results& results();
void install_results(Results* results);

}  // namespace prefs
