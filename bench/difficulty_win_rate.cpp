// The rivals' difficulty against the player's car on the autopilot: every course with computer
// cars, raced with each of the six cars at each difficulty, and the share of races the player
// won. The autopilot drives as a normal computer driver does, so normal is an even match.
#include <benchmark/benchmark.h>

#include <string>

#include "game/classic_menu/Mod_selection.h"
#include "game/race/UIManager.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "scenes/tracks.h"

namespace {

bool shown(const engine::Ref<engine::SceneObject>& p) {
  return p && p->active_self();
}

bool player_wins(const scenes::RaceScene& s, int level, int car, int difficulty) {
  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  prefs::set_int(s.level_key, level);
  prefs::set_int("selectedcar", car);
  prefs::set_int("Difficulty", difficulty);
  Mod_selection::mod = s.chapter;
  bool won = false;
  {
    engine::World world;
    scenes::add_build_list(world.scenes());
    world.change_scene_now(s.index);
    world.step(1.0 / 60);
    if (auto* player = vehicle::active_player_vehicle(world)) vehicle::add_computer_driver(player->object());
    UIManager* ui = UIManager::instance.get();
    for (double t = 0; ui && t < 900 && !shown(ui->comp_pannel) && !shown(ui->fail_pannel); t += 1.0 / 60)
      world.step(1.0 / 60);
    won = ui && shown(ui->comp_pannel);
  }
  Mod_selection::mod = 0;
  prefs::install(nullptr);
  return won;
}

void BM_WinRateByDifficulty(benchmark::State& state) {
  const int difficulty = static_cast<int>(state.range(0));
  for (auto _ : state) {
    int races = 0, wins = 0;
    for (const scenes::RaceScene& s : scenes::kRaceScenes)
      for (const scenes::Course& c : scenes::courses_of(s.name)) {
        if (c.race == scenes::Race::lap_alone) continue;
        for (int car = 0; car < 6; ++car) {
          ++races;
          wins += player_wins(s, c.level, car, difficulty) ? 1 : 0;
        }
      }
    state.counters["races"] = races;
    state.counters["wins"] = wins;
    state.counters["win_rate"] = static_cast<double>(wins) / races;
  }
}
BENCHMARK(BM_WinRateByDifficulty)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
