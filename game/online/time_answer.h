#pragma once
// Reading the web time service's answer: a JSON object whose string member "date_time" holds
// an ISO 8601 date and time, with or without a UTC offset ("2024-05-01T14:23:45.123+05:00",
// "2024-05-01T09:23:45Z", "2024-05-01T14:23:45"). The clock takes the date and time of day as
// the service wrote them: the service answers in the local time of the asking address, which
// is the time of day the gift countdowns count from. The offset is checked, not applied;
// fractions of a second are dropped.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/clock.h"

namespace online {

std::optional<engine::DateTime> parse_iso8601(std::string_view text);

// The "date_time" member of an answer body; null when the body is not a JSON object with a
// string member of that name.
std::optional<std::string> time_answer_member(std::string_view body);

}  // namespace online
