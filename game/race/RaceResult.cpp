/*
 * Takes a snapshot of the race when its level reports a result and writes it to the labels of the
 * result tables. on_start notes the clock; Record then reads the race, sorts the cars by place,
 * turns them into rows and text columns, and copies the columns into each table. The recorded flag
 * is set by the first reading that finds a race, and from then on rows, race_time and the labels
 * stay as they are.
 */
#include "game/race/RaceResult.h"

#include <algorithm>
#include <cmath>

#include "game/race/race_reading.h"
#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"

namespace {

std::string detail_of(const RaceReading& r, const RaceCar& car) {
  if (r.kind == RaceReading::Kind::distance) return ui::format_number(car.distance, "0") + " m";
  return ui::format_decimal(car.laps) + (car.laps == 1 ? " LAP" : " LAPS");
}

// Labels past the last line are emptied, so text left in the scene does not show as an extra car;
// lines past the last label are dropped.
void fill(const std::vector<engine::Ref<ui::Label>>& column, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < column.size(); ++i)
    if (column[i]) column[i]->text = i < lines.size() ? lines[i] : std::string();
}

}  // namespace

std::string race_time_text(double seconds) {
  // NaN, infinite and negative times read as zero. The cap at 1e9 below keeps the tenths well
  // within a long long.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Rounding comes before the split into minutes and seconds, so a carry goes all the way up:
  // 59.96 s becomes 600 tenths and reads 01:00.0, not 00:60.0.
  const long long tenths = std::llround(std::min(seconds, 1e9) * 10);
  const long long minutes = tenths / 600, rest = tenths % 600;
  return ui::format_number(static_cast<double>(minutes), "00") + ":" +
         ui::format_number(static_cast<double>(rest / 10), "00") + "." + ui::format_decimal(rest % 10);
}

void RaceResult::on_start() {
  started_ = time().time;
}

void RaceResult::Record() {
  if (recorded || !is_active_and_enabled()) return;
  const RaceReading r = read_race(race.get());
  // Returns before recorded is set, so a later report can still be taken.
  if (r.kind == RaceReading::Kind::none) return;
  recorded = true;
  race_time = static_cast<float>(time().time - started_);
  std::vector<RaceCar> cars = r.cars;
  // By place; the player first among cars that share one.
  std::stable_sort(cars.begin(), cars.end(), [](const RaceCar& a, const RaceCar& b) {
    // Two rivals that share a place compare as equal, and the stable sort keeps them in the order
    // they were read.
    return a.place != b.place ? a.place < b.place : a.player && !b.player;
  });
  rows.clear();
  std::vector<std::string> places, names, details;
  for (const RaceCar& car : cars) {
    rows.push_back({car.place, car.name, detail_of(r, car)});
    places.push_back(ui::format_decimal(car.place));
    names.push_back(car.name);
    details.push_back(rows.back().Detail);
  }
  // With laps_needed at 3 the caption reads "LAPS (3 WIN)"; without a lap target it is plain
  // "LAPS".
  const std::string caption = r.kind == RaceReading::Kind::distance ? "TO CHECKPOINT"
                              : r.laps_needed > 0 ? "LAPS (" + ui::format_decimal(r.laps_needed) + " WIN)"
                                                  : "LAPS";
  for (auto& t : tables) {
    fill(t.places, places);
    fill(t.names, names);
    fill(t.details, details);
    if (t.details_caption) t.details_caption->text = caption;
    if (t.time) t.time->text = "RACE TIME " + race_time_text(race_time);
  }
}

ENGINE_REFLECT(ResultRow) {
  t.field("Place", &ResultRow::Place).field("Name", &ResultRow::Name).field("Detail", &ResultRow::Detail);
}

ENGINE_REFLECT(ResultTable) {
  t.field("places", &ResultTable::places)
      .field("names", &ResultTable::names)
      .field("details", &ResultTable::details)
      .field("details_caption", &ResultTable::details_caption)
      .field("time", &ResultTable::time);
}

ENGINE_REFLECT(RaceResult) {
  t.field("race", &RaceResult::race)
      .field("tables", &RaceResult::tables)
      .field("rows", &RaceResult::rows)
      .field("race_time", &RaceResult::race_time)
      .field("recorded", &RaceResult::recorded)
      .op("Record", &RaceResult::Record);
}
