#pragma once
// Keeps the player's result of the level's race in the results history: the level, the place
// as the race decided it, how long the race ran, the player's fastest lap of a lap race and
// the coins the result paid. The row is written the first time the race reports to the level
// hub, so that skipping a failed race afterwards does not change its place; the coins follow
// as the result panel pays them, until the scene ends.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class RaceRecord : public engine::Component {
  ENGINE_COMPONENT(RaceRecord)
  std::string scene;                    // the race scene's name
  int level = 0;                        // the level index within it
  engine::Ref<engine::Component> race;  // the level's race component, whose counters decided

  // The player's lap line: a lap counted.
  void Lap();
  // The level hub's completion and failure. Only the shown level's record acts on them.
  void Complete();
  void Fail();

  std::int64_t recorded() const { return id_; }  // the row's id; 0 before the result
  int place() const { return place_; }
  std::optional<double> best_lap() const { return best_lap_; }

  void on_start() override;
  void on_frame() override;

 private:
  void decide(bool won);

  double started_ = 0;
  double lap_from_ = 0;
  std::optional<double> best_lap_;
  bool decided_ = false;
  std::int64_t id_ = 0;
  int place_ = 0;
  int coins_before_ = 0;  // the balance when the race was decided
  int coins_ = 0;         // what the row says the result paid
};

// The player's place as `race` decided it (`won` is what it reported): 1 for a win; otherwise
// one more than the cars it counted ahead, or 0 for a race with no rivals.
int decided_place(engine::Component* race, bool won);
