/*
 * Extracts the time text from a JSON answer and reads such text into a DateTime. The parser moves
 * one cursor from left to right, and accepts the text only if all of it is consumed and the fields
 * form a real calendar date. Both steps report failure as an empty optional.
 */
#include "game/online/time_answer.h"

#include "platform/net/json.h"

namespace online {

namespace {

struct Answer {
  std::string date_time;
};

// Both at() and get_to() throw, for a missing member and for one that is not a string, so a bad
// answer cannot pass as an empty time.
void from_json(const nlohmann::json& j, Answer& a) {
  // Only the member of that exact name is read; any other is ignored.
  j.at("date_time").get_to(a.date_time);
}

// 2000 and 2024 are leap years, 1900 is not.
bool is_leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

std::optional<engine::DateTime> parse_iso8601(std::string_view t) {
  std::size_t at = 0;
  // Reads exactly n digits and moves the cursor only on success; since `at` never passes the end,
  // the subtraction cannot wrap.
  auto digits = [&](std::size_t n, int& out) {
    if (t.size() - at < n) return false;
    out = 0;
    for (std::size_t k = 0; k < n; ++k) {
      char c = t[at + k];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    at += n;
    return true;
  };
  auto literal = [&](char c) {
    if (at < t.size() && t[at] == c) {
      ++at;
      return true;
    }
    return false;
  };
  engine::DateTime dt;
  if (!digits(4, dt.year) || !literal('-') || !digits(2, dt.month) || !literal('-') || !digits(2, dt.day))
    return std::nullopt;
  if (!literal('T') && !literal('t') && !literal(' ')) return std::nullopt;
  if (!digits(2, dt.hour) || !literal(':') || !digits(2, dt.minute) || !literal(':') || !digits(2, dt.second))
    return std::nullopt;
  if (literal('.') || literal(',')) {
    std::size_t begin = at;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9') ++at;
    if (at == begin || at - begin > 9) return std::nullopt;
  }
  if (at < t.size()) {
    // The branch is empty because literal() has already consumed the Z.
    if (literal('Z') || literal('z')) {
    } else if (t[at] == '+' || t[at] == '-') {
      ++at;
      int oh = 0, om = 0;
      if (!digits(2, oh)) return std::nullopt;
      if (at < t.size()) {
        // The colon is optional, so "+05", "+0530" and "+05:30" pass, but "+05:" fails for want of
        // minutes.
        literal(':');
        if (!digits(2, om)) return std::nullopt;
      }
      if (oh > 23 || om > 59) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (at != t.size()) return std::nullopt;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes `days` below.
  if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1) return std::nullopt;
  int month_days = dt.month == 2 && is_leap(dt.year) ? 29 : days[dt.month - 1];
  // A leap second is read as the last second of its minute.
  if (dt.day > month_days || dt.hour > 23 || dt.minute > 59 || dt.second > 60) return std::nullopt;
  if (dt.second == 60) dt.second = 59;
  return dt;
}

std::optional<std::string> time_answer_member(std::string_view body) {
  auto a = net::from_json<Answer>(body);
  if (!a) return std::nullopt;
  return a->date_time;
}

}  // namespace online
