#pragma once
// Addresses: what counts as a web address, and the pieces the client needs of one.
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, without brackets for IPv6
  std::string path;
};

// The parts of an absolute http or https address with a host; null for anything else
// (another scheme, a relative path, spaces or control characters, an empty host).
std::optional<UrlParts> parse_web_address(std::string_view text);

bool is_loopback_host(std::string_view host);

// "scheme://host:port" of an http or https address, with the port written out also where it is
// the scheme's own; empty for anything else. Two addresses with one origin reach one server.
std::string origin(std::string_view address);

// Where a redirect's Location value leads from the address `from`, made absolute (a relative
// value is taken from `from`); empty when it cannot be.
std::string redirect_target(std::string_view from, std::string_view location);

// White space cut from both ends (spaces, tabs, line ends).
std::string trim(std::string_view text);

// `base` without trailing '/' followed by `path` (which should begin with '/').
std::string join(std::string_view base, std::string_view path);

}  // namespace net
