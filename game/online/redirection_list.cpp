/*
 * Turns the raw promotion text into PromoFile records by splitting it at bars and then at commas,
 * dropping entries that lack the right shape or a strictly checked picture name. Two small helpers
 * normalise the stored copy and cut the end off an address. The functions work on their arguments
 * alone, so they can be called in any order.
 */
#include "game/online/redirection_list.h"

#include <cctype>

#include "platform/net/url.h"

namespace online {

namespace {

// The pieces are views into `s`, which must outlive them. Empty pieces are kept: "a,,b" gives
// three, and an empty text gives one.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return out;
}

}  // namespace

bool is_picture_name(std::string_view name) {
  // Explicit ranges keep the test independent of the locale and refuse every non-ASCII byte.
  auto alnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (name.empty() || name.size() > 64 || !alnum(name.front())) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (!alnum(c) && c != '.' && c != '_' && c != '-') return false;
  auto ends_with = [&](std::string_view ext) {
    if (name.size() <= ext.size()) return false;
    auto tail = name.substr(name.size() - ext.size());
    for (std::size_t i = 0; i < ext.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(tail[i])) != ext[i]) return false;
    return true;
  };
  return ends_with(".png") || ends_with(".jpg") || ends_with(".jpeg");
}

std::vector<PromoFile> parse_redirection_list(std::string_view raw, std::string_view image_base,
                                              std::string_view store_details) {
  std::string text = net::trim(raw);
  std::vector<PromoFile> out;
  // A bar anywhere counts, even a trailing one: "a,b,c.png|" yields one record, but its second
  // field is treated as a package identifier.
  bool several = text.find('|') != std::string::npos;
  if (!several && text.find(',') == std::string::npos) return out;
  std::string store = net::join(store_details, "/store/apps/details?id=");
  for (std::string_view entry : split(text, '|')) {
    if (entry.find(',') == std::string_view::npos) continue;
    auto fields = split(entry, ',');
    // There is no quoting, so a comma inside a game name makes four fields and drops the entry.
    if (fields.size() != 3 || !is_picture_name(fields[2])) continue;
    PromoFile p;
    p.gameName = std::string(fields[0]);
    p.storeLink = several ? store + std::string(fields[1]) : std::string(fields[1]);
    p.imageUrls = std::string(image_base) + std::string(fields[2]);
    out.push_back(std::move(p));
  }
  return out;
}

std::string cached_form(std::string_view text) {
  // One pass per pattern, "/r" first: a "/n" that only appears once a "/r" is gone goes too.
  auto remove_all = [](std::string s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
      if (s.compare(i, what.size(), what) == 0) {
        i += what.size();
      } else {
        out += s[i++];
      }
    }
    return out;
  };
  // The order shows in the result: "//rn" shrinks to "/n" and then to nothing, while "//nr" ends
  // as "/r".
  return remove_all(remove_all(net::trim(text), "/r"), "/n");
}

std::string last_segment(std::string_view address) {
  auto at = address.rfind('/');
  // Without a slash the whole address is returned; after a trailing slash the result is empty.
  return std::string(at == std::string_view::npos ? address : address.substr(at + 1));
}

}  // namespace online
