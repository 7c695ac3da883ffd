/*
 * Works out who leads a lap race and writes it on the label each frame. The counters come from
 * whichever race is set, `race` being tried first; lap_lead compares the player's with the
 * smallest rival counter, and the sign of the margin it returns picks the colour.
 */
#include "game/race/LapLead.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"

namespace {

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string laps(int n) {
  return ui::format_decimal(n) + (n == 1 ? " LAP" : " LAPS");
}

}  // namespace

LapLeadLine lap_lead(int player, const std::vector<int>& rivals, const std::vector<std::string>& names) {
  // min_element on an empty list returns end(), which must not be dereferenced.
  if (rivals.empty()) return {"", 0};
  const int best = *std::min_element(rivals.begin(), rivals.end());
  // The rivals with the most laps, or those level with the player, and how many they are.
  auto named = [&](int counter) {
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < rivals.size(); ++i) {
      if (rivals[i] != counter) continue;
      if (count++ > 0) out += " AND ";
      // A rival without a name is numbered from one, so index 1 becomes "RIVAL 2".
      out += upper(i < names.size() ? names[i] : "RIVAL " + std::to_string(i + 1));
    }
    return std::pair{out, count};
  };
  LapLeadLine line;
  // Player 1 against rivals 3 and 2 gives 2 - 1 = 1, a lead of one lap; player 4 gives -2, behind
  // by two.
  line.margin = best - player;
  if (line.margin > 0) {
    line.text = "YOU LEAD BY " + laps(line.margin);
  } else if (line.margin == 0) {
    auto [who, count] = named(best);
    // A single rival is named even when level; "ALL LEVEL" needs at least two.
    line.text = (count > 1 && count == static_cast<int>(rivals.size()) ? std::string("ALL LEVEL")
                                                                       : "LEVEL WITH " + who) +
                " - TIES GO TO YOU";
  } else {
    auto [who, count] = named(best);
    line.text = who + (count > 1 ? " LEAD BY " : " LEADS BY ") + laps(-line.margin);
  }
  return line;
}

void LapLead::on_frame() {
  if (!label) return;
  LapLeadLine line;
  if (auto* r = race.get())
    line = lap_lead(r->getplayer(), {r->getEnemy1(), r->getEnemy2()}, rivals);
  else if (auto* r1 = race_for1.get())
    line = lap_lead(r1->getplayer(), {r1->getEnemy1()}, rivals);
  else
    return;
  label->text = line.text;
  // Green while the player would win if the clock ended now, red while a rival would.
  label->color = line.margin >= 0 ? engine::Color{0.45f, 1, 0.45f, 1} : engine::Color{1, 0.4f, 0.35f, 1};
}

ENGINE_REFLECT(LapLead) {
  t.field("race", &LapLead::race)
      .field("race_for1", &LapLead::race_for1)
      .field("rivals", &LapLead::rivals)
      .field("label", &LapLead::label);
}
