/*
 * Writes the player's place and the number of cars on the label each frame. A distance race
 * supplies the place itself, while a lap race takes it from the standings table.
 */
#include "game/race/PlaceText.h"

#include "game/race/race_reading.h"
#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"

namespace {

std::string place_of(int place, std::size_t cars) {
  return ui::format_decimal(place) + "/" + ui::format_decimal(static_cast<long long>(cars));
}

}  // namespace

void PlaceText::on_frame() {
  if (!txt) return;
  const RaceReading r = read_race(race.get());
  std::string text;
  if (r.kind == RaceReading::Kind::distance && r.cars.size() > 1) {
    text = place_of(r.cars.front().place, r.cars.size());
  } else if (r.kind == RaceReading::Kind::laps && r.cars.size() > 1) {
    // An explicitly bound ranker takes precedence over the published one.
    WayPointCalculator* ranker = standings ? standings.get() : WayPointCalculator::instance.get();
    // The player's record is the last of the table.
    if (ranker && ranker->table_built && ranker->PositionData.size() > 1)
      text = place_of(ranker->PositionData.back().Position, ranker->PositionData.size());
  }
  // The text is still empty when no branch applied, so an outdated place does not stay on screen.
  txt->text = text;
}

ENGINE_REFLECT(PlaceText) {
  t.field("race", &PlaceText::race).field("standings", &PlaceText::standings).field("txt", &PlaceText::txt);
}
