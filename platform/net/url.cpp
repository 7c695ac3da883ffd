/*
 * Splits, resolves and joins web addresses, leaving the parsing to libcurl. Handles are owned by a
 * unique_ptr, and strings that curl allocates are copied and then released with curl_free(). An
 * address that is refused comes back as an empty optional or an empty string.
 */
#include "platform/net/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace net {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A part the address does not have gives an empty string, just as an error does.
std::string part(CURLU* u, CURLUPart which) {
  char* out = nullptr;
  if (curl_url_get(u, which, &out, 0) != CURLUE_OK || !out) return {};
  std::string s(out);
  curl_free(out);
  return s;
}

}  // namespace

std::optional<UrlParts> parse_web_address(std::string_view text) {
  // The parser would accept some of these by encoding them; an address with them is refused.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
  if (text.empty() || text.size() > 4096) return std::nullopt;
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) return std::nullopt;
  std::string s(text);
  // Without a guessed scheme: "example.org/x" is not an address here.
  if (curl_url_set(u.get(), CURLUPART_URL, s.c_str(), 0) != CURLUE_OK) return std::nullopt;
  UrlParts p;
  p.scheme = lower(part(u.get(), CURLUPART_SCHEME));
  p.host = lower(part(u.get(), CURLUPART_HOST));
  p.path = part(u.get(), CURLUPART_PATH);
  if (p.scheme != "http" && p.scheme != "https") return std::nullopt;
  // curl keeps the brackets of an IPv6 host: "[::1]" becomes "::1", the form is_loopback_host()
  // compares with.
  if (p.host.size() > 2 && p.host.front() == '[' && p.host.back() == ']')
    p.host = p.host.substr(1, p.host.size() - 2);
  if (p.host.empty()) return std::nullopt;
  return p;
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  return host.size() >= 4 && host.substr(0, 4) == "127.";
}

std::string origin(std::string_view address) {
  auto p = parse_web_address(address);
  if (!p) return {};
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK) return {};
  char* port = nullptr;
  // CURLU_DEFAULT_PORT supplies the scheme's port when none is written, so an https address with
  // ":443" and one without give the same origin.
  if (curl_url_get(u.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) != CURLUE_OK || !port) return {};
  // The brackets go back on, or the port could not be told from the last group of an IPv6 host.
  std::string out = p->scheme + "://" +
                    (p->host.find(':') != std::string::npos ? "[" + p->host + "]" : p->host) + ":" + port;
  curl_free(port);
  return out;
}

// From a page at /a/b, the value "c" leads to /a/c and "/c" to /c; a complete address replaces
// `from` altogether.
std::string redirect_target(std::string_view from, std::string_view location) {
  std::string to = trim(location);
  if (to.empty() || to.size() > 4096) return {};
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, std::string(from).c_str(), 0) != CURLUE_OK) return {};
  // Set over an address, a relative one is resolved against it; the flags are the ones the web
  // client itself follows a redirect with, so both arrive at the same place.
  if (curl_url_set(u.get(), CURLUPART_URL, to.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK)
    return {};
  return part(u.get(), CURLUPART_URL);
}

// The fixed list keeps the result independent of the locale. Text of white space alone gives an
// empty string.
std::string trim(std::string_view text) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  std::size_t b = 0, e = text.size();
  while (b < e && space(text[b])) ++b;
  while (e > b && space(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string join(std::string_view base, std::string_view path) {
  // Trimmed first, so that slashes followed by a space are found too.
  std::string b = trim(base);
  while (!b.empty() && b.back() == '/') b.pop_back();
  return b + std::string(path);
}

}  // namespace net
