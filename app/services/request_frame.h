#pragma once
// Where one request ends in the bytes a connection has sent so far, and whether it may be
// answered at all, decided from its head before any of its body is read.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace services {

struct Limits {
  std::size_t max_head = 16 * 1024;  // request line and headers
  std::size_t max_body = 64 * 1024;  // the largest body any endpoint takes is a small form
  // A request's head and body must arrive within this time of its first byte (of the connection
  // for a new one), however steadily a client trickles them.
  std::chrono::milliseconds request_timeout{10'000};
  // How long a kept-alive connection may wait for its next request.
  std::chrono::milliseconds idle_timeout{5'000};
  std::chrono::milliseconds write_timeout{5'000};  // for each write of an answer
  std::size_t workers = 8;                         // threads that answer complete requests
  std::size_t queued = 64;                         // complete requests waiting for a worker
  std::size_t connections = 512;                   // open connections, answered or waiting
  std::size_t requests_per_connection = 100;
};

struct Framing {
  enum Kind { kIncomplete, kReady, kRefused };
  Kind kind = kIncomplete;
  std::size_t head = 0;         // bytes of the head, its blank line included (once it is complete)
  std::size_t length = 0;       // bytes of head and body together, when ready
  bool wants_continue = false;  // the head asks for "100 Continue" before the body is sent
  int status = 0;               // when refused
  std::string reason;           // when refused
};

Framing frame_request(std::string_view received, const Limits& limits);

// The head without its Expect lines, which the gate has already answered.
std::string without_expect(std::string_view head);

}  // namespace services
