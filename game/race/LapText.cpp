/*
 * Shows the player's current lap, taken from the race reading each frame. The label is emptied
 * when the race is not a lap race or has no cars.
 */
#include "game/race/LapText.h"

#include "game/core/saved_state.h"
#include "game/race/race_reading.h"
#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"

std::string lap_text(int laps, int laps_needed) {
  const std::string on = ui::format_decimal(game::sat_add(laps, 1));
  if (laps_needed <= 0) return "LAP " + on;
  const std::string needed = ui::format_decimal(laps_needed);
  // With 2 laps needed, 0 driven reads "LAP 1/2", 2 driven "LAPS DONE: 2/2" and 3 driven "TOO MANY
  // LAPS: 3/2".
  if (laps < laps_needed) return "LAP " + on + "/" + needed;
  if (laps == laps_needed) return "LAPS DONE: " + needed + "/" + needed;
  return "TOO MANY LAPS: " + ui::format_decimal(laps) + "/" + needed;
}

void LapText::on_frame() {
  if (!txt) return;
  const RaceReading r = read_race(race.get());
  if (r.kind != RaceReading::Kind::laps || r.cars.empty()) {
    txt->text = "";
    return;
  }
  // The first car of the reading is taken as the player's; the check above guarantees there is
  // one.
  const int laps = r.cars.front().laps;
  txt->text = lap_text(laps, r.laps_needed);
  // Green once the exact laps are in, red past them.
  txt->color = r.laps_needed <= 0 || laps < r.laps_needed ? engine::Color{1, 1, 1, 1}
               : laps == r.laps_needed                    ? engine::Color{0.45f, 1, 0.45f, 1}
                                                          : engine::Color{1, 0.4f, 0.35f, 1};
}

ENGINE_REFLECT(LapText) {
  t.field("race", &LapText::race).field("txt", &LapText::txt);
}
