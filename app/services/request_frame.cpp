/*
 * Decides from the bytes received so far whether a request is incomplete, ready or refused.
 * frame_request() keeps no state between calls, so it must be given the whole buffer each time,
 * not only the new bytes. It finds the end of the head, gathers the headers that bear on the body,
 * then compares the total length with what is there. without_expect() works on a head whose end is
 * already known.
 */
#include "app/services/request_frame.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace services {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

Framing refused(int status, std::string reason) {
  Framing f;
  f.kind = Framing::kRefused;
  f.status = status;
  f.reason = std::move(reason);
  return f;
}

// Calls `each(name, value)` for every header line of a complete head.
template <class F>
void for_each_header(std::string_view head, F&& each) {
  // `at` rests on the line break before the next header, so this first search skips the request
  // line. The blank line that closes the head shows up as end == start and stops the walk; a line
  // without a colon is passed over.
  std::size_t at = head.find("\r\n");
  while (at != std::string_view::npos && at + 2 < head.size()) {
    std::size_t start = at + 2, end = head.find("\r\n", start);
    if (end == std::string_view::npos || end == start) break;
    std::string_view line = head.substr(start, end - start);
    std::size_t colon = line.find(':');
    if (colon != std::string_view::npos)
      each(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    at = end;
  }
}

}  // namespace

Framing frame_request(std::string_view received, const Limits& limits) {
  std::size_t end = received.find("\r\n\r\n");
  // With a max_head of 16384, 16384 bytes without a blank line are refused, since the finished
  // head could only be longer; 16383 bytes are still incomplete.
  if (end == std::string_view::npos || end + 4 > limits.max_head) {
    if (received.size() >= limits.max_head || end != std::string_view::npos)
      return refused(431, "the request head is longer than " + std::to_string(limits.max_head) + " bytes");
    return {};
  }
  Framing f;
  f.head = end + 4;
  std::string_view head = received.substr(0, f.head);
  std::optional<std::uint64_t> length;
  bool bad_length = false, chunked = false;
  for_each_header(head, [&](std::string_view name, std::string_view value) {
    if (same_name(name, "content-length")) {
      std::uint64_t n = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // from_chars takes digits only here, so "+5", "12abc" and an empty value all end in 400. A
      // number too big for 64 bits becomes the largest one and is left to the max_body check.
      if (ec == std::errc::result_out_of_range)
        n = UINT64_MAX;  // too large either way
      else if (ec != std::errc() || p != value.data() + value.size() || value.empty())
        bad_length = true;
      // Repeated headers must agree: 5 and 5 pass, while 5 and 6 would leave the end of the body
      // in doubt.
      if (length && *length != n) bad_length = true;
      length = n;
    } else if (same_name(name, "transfer-encoding")) {
      chunked = true;
    } else if (same_name(name, "expect") && same_name(value, "100-continue")) {
      f.wants_continue = true;
    }
  });
  if (bad_length) return refused(400, "the Content-Length is not one whole number");
  // A body of unknown length could only be limited while it is read: every client of these
  // endpoints sends a length.
  if (chunked) return refused(411, "a request body needs a Content-Length");
  std::uint64_t body = length.value_or(0);
  if (body > limits.max_body)
    return refused(413, "a request body may have at most " + std::to_string(limits.max_body) + " bytes");
  // A head of 200 bytes with a Content-Length of 50 is ready at 250 bytes; whatever was received
  // beyond that is not part of this request.
  f.length = f.head + static_cast<std::size_t>(body);
  if (received.size() >= f.length) {
    f.kind = Framing::kReady;
    // The body has already arrived, so there is nothing left to ask the client for.
    f.wants_continue = false;
  }
  return f;
}

std::string without_expect(std::string_view head) {
  std::string out;
  out.reserve(head.size());
  std::size_t at = 0;
  while (at < head.size()) {
    std::size_t end = head.find("\r\n", at);
    end = end == std::string_view::npos ? head.size() : end + 2;
    std::string_view line = head.substr(at, end - at);
    std::size_t colon = line.find(':');
    // The request line, at offset 0, is kept whatever it contains. Kept lines retain their line
    // breaks, so the closing blank line survives too.
    bool expect =
        at > 0 && colon != std::string_view::npos && same_name(trimmed(line.substr(0, colon)), "expect");
    if (!expect) out += line;
    at = end;
  }
  return out;
}

}  // namespace services
