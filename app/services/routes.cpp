/*
 * Answers the HTTP requests of the services server and lets injected faults disturb the answers. A
 * pre-routing handler takes the fault due for a path and either answers at once or leaves a note
 * in a response header, which the bundle route reads back to cut or slow its stream. The other
 * routes report the client's address and the time, record registrations, and serve a promotion
 * list, its generated pictures and a store page. add_fault_routes() adds the endpoints that set
 * and clear the faults.
 */
#include "app/services/routes.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "game/online/redirection_list.h"
#include "platform/net/picture.h"

namespace services {

namespace {

// Equal texts take the same time to compare however early they differ.
bool same_secret(const std::string& a, const std::string& b) {
  // A difference in length counts from the start, because the shorter text is padded with zeros
  // below and "a" would otherwise equal "a" followed by a zero byte. The loop has no early exit,
  // so the place of the first difference does not show in the time.
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

std::string local_iso_now() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[32], zone[8];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
  std::strftime(zone, sizeof zone, "%z", &tm);
  auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
  char out[64];
  // strftime gives the zone as "+0200"; its first three characters and the two after them are
  // joined with a colon to make "+02:00". The microseconds are padded to six digits, so 123 is
  // written as .000123.
  std::snprintf(out, sizeof out, "%s.%06lld%.3s:%.2s", date, static_cast<long long>(micros), zone, zone + 3);
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A picture for a promoted game: a diagonal blend in colours taken from its name.
std::string picture_for(const std::string& name) {
  // An FNV-1a hash of the name, so the same name gives the same picture each time. Its three low
  // bytes are the red, green and blue of the top left corner.
  unsigned h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  net::Picture p;
  p.width = 640;
  p.height = 360;
  p.rgba.resize(static_cast<std::size_t>(p.width * p.height * 4));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      std::size_t at = static_cast<std::size_t>((y * p.width + x) * 4);
      // t grows from 0 at the top left to almost 1 at the bottom right, where the colour nears
      // (255, 40, 90). Halfway, at x + y = 500, a starting red of 100 becomes 177.
      float t = static_cast<float>(x + y) / static_cast<float>(p.width + p.height);
      p.rgba[at] = static_cast<std::uint8_t>(((h >> 0) & 0xff) * (1 - t) + 255 * t);
      p.rgba[at + 1] = static_cast<std::uint8_t>(((h >> 8) & 0xff) * (1 - t) + 40 * t);
      p.rgba[at + 2] = static_cast<std::uint8_t>(((h >> 16) & 0xff) * (1 - t) + 90 * t);
      p.rgba[at + 3] = 255;
    }
  return net::encode_png(p).value_or(std::string());
}

std::string html_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The body as a form: name=value pairs, '+' and %XX decoded.
std::map<std::string, std::string> form_fields(const std::string& body) {
  std::multimap<std::string, std::string> parsed;
  httplib::detail::parse_query_text(body, parsed);
  std::map<std::string, std::string> out;
  // emplace does not overwrite, so the first value of a repeated name wins.
  for (auto& [k, v] : parsed) out.emplace(k, v);
  return out;
}

bool all_of(const std::string& s, std::size_t max, bool (*ok)(char)) {
  // An empty text fails, which is how a missing form field gets rejected.
  if (s.empty() || s.size() > max) return false;
  for (char c : s)
    if (!ok(c)) return false;
  return true;
}

// Sends `size` bytes of `path` (or fewer when a fault truncates it), at a fault's rate.
void serve_file(httplib::Response& res, const std::string& path, std::uint64_t size,
                const std::optional<Fault>& f) {
  // The content provider runs after this function has returned, and it must be copyable, so the
  // copies share one open file.
  auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
  // -1 means no cut. A limit of 0 cuts the connection before the first byte of the body, and one
  // at or above the file's size changes nothing.
  long long limit = f && f->truncate >= 0 ? f->truncate : -1;
  long long rate = f ? f->rate : 0;
  res.set_content_provider(
      static_cast<std::size_t>(size), "application/octet-stream",
      [file, limit, rate](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (limit >= 0 && offset >= static_cast<std::size_t>(limit)) return false;  // cut the connection
        // The provider is called again with a higher offset until the announced size is sent, so a
        // call may send less than asked. This cap keeps the buffer small for large files.
        std::size_t want = std::min<std::size_t>(length, 256 * 1024);
        if (limit >= 0) want = std::min<std::size_t>(want, static_cast<std::size_t>(limit) - offset);
        if (rate > 0) {
          // Each call sleeps a tenth of a second and sends a tenth of the rate: 50000 gives 5000
          // bytes a call. The minimum of 1 keeps rates under 10 moving, as a read of 0 bytes would
          // end the transfer.
          want = std::min<std::size_t>(want, static_cast<std::size_t>(std::max<long long>(1, rate / 10)));
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::string buf(want, '\0');
        file->seekg(static_cast<std::streamoff>(offset));
        file->read(buf.data(), static_cast<std::streamsize>(want));
        auto got = static_cast<std::size_t>(file->gcount());
        // The file ended before the announced size, for instance because it shrank after stat;
        // giving up here avoids asking for the same offset forever.
        if (got == 0) return false;
        return sink.write(buf.data(), got);
      });
}

}  // namespace

// The handlers keep references to config, faults and registrations, so all three must outlive the
// server.
void add_routes(httplib::Server& server, const Config& config, Faults& faults, Registrations& registrations) {
  // Faults that replace the whole answer are applied before routing.
  server.set_pre_routing_handler([&faults](const httplib::Request& req, httplib::Response& res) {
    // The control endpoint is exempt, so a fault cannot stand in the way of clearing the faults.
    if (req.path == "/_faults") return httplib::Server::HandlerResponse::Unhandled;
    auto f = faults.take(req.path);
    if (!f) return httplib::Server::HandlerResponse::Unhandled;
    // A delay combines with the other kinds: it runs first, then the status, broken JSON or
    // streaming fault applies. A delay alone just makes the normal answer late.
    if (f->delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(f->delay_ms));
    if (f->status) {
      res.status = f->status;
      res.set_content("injected fault", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (f->bad_json) {
      // The text stops inside a string value, so a JSON parser must fail on it.
      res.set_content("{\"date_time\": \"2024-01-01T00:00", "application/json");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (f->truncate >= 0 || f->rate > 0) {
      // Handed on to the route, which streams its body accordingly.
      res.set_header("X-Fault", std::to_string(f->truncate) + "," + std::to_string(f->rate));
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  auto fault_of = [](const httplib::Response& res) -> std::optional<Fault> {
    if (!res.has_header("X-Fault")) return std::nullopt;
    Fault f;
    // Reads back the pair written by the pre-routing handler. With only a rate set it may be
    // "-1,50000", where the negative truncate means no cut.
    std::sscanf(res.get_header_value("X-Fault").c_str(), "%lld,%lld", &f.truncate, &f.rate);
    return f;
  };

  // Each route is registered with the faults under the same path or pattern as with the server,
  // along with the kinds it can act out. Broken JSON is for this JSON answer; truncation and rate
  // are for the bundles, the only route that streams through serve_file().
  faults.allow("/api/ip", kAnyRouteFaults | kFaultBadJson);
  server.Get("/api/ip", [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json j{{"client_ip", req.remote_addr}, {"date_time", local_iso_now()}, {"timezone", "Local"}};
    res.set_content(j.dump(), "application/json");
  });

  faults.allow("/NotiService/UserRegisterCC", kAnyRouteFaults);
  server.Post("/NotiService/UserRegisterCC", [&config, &registrations](const httplib::Request& req,
                                                                       httplib::Response& res) {
    auto f = form_fields(req.body);
    if (!same_secret(f["UName"], config.user) || !same_secret(f["Pass"], config.password)) {
      res.status = 401;
      res.set_content("unknown user name or password", "text/plain");
      return;
    }
    // Looking up a missing field inserts an empty text, which all_of() then refuses. References
    // into a std::map stay valid through such insertions.
    const std::string &package = f["NamePackageID"], &id = f["RegID"], &cc = f["CC"];
    bool ok =
        all_of(package, 255,
               [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_'; }) &&
        all_of(id, 20, [](char c) { return c >= '0' && c <= '9'; }) &&
        all_of(cc, 3, [](char c) { return c >= 'A' && c <= 'Z'; });
    if (!ok) {
      res.status = 400;
      res.set_content("NamePackageID, RegID and CC are needed", "text/plain");
      return;
    }
    if (!registrations.record(package, id, cc, req.remote_addr)) {
      res.status = 500;
      res.set_content("cannot record the registration", "text/plain");
      return;
    }
    res.set_content("Registered", "text/plain");
  });

  const std::string bundles = R"(/bundles/(WinterEnvironment|DesertEnvironment))";
  faults.allow(bundles, kAnyRouteFaults | kFaultTruncate | kFaultRate);
  server.Get(bundles, [&config, fault_of](const httplib::Request& req, httplib::Response& res) {
    // The pattern admits just two names, so the request cannot lead to another path under or
    // outside bundle_dir.
    std::string path = config.bundle_dir + "/" + std::string(req.matches[1]);
    struct stat st {};
    // Directories and other special files get a 404 too; only a regular file has a size that can
    // be announced as the body's length.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      res.status = 404;
      return;
    }
    serve_file(res, path, static_cast<std::uint64_t>(st.st_size), fault_of(res));
  });

  // The list names the pictures; they are made once, when the server starts.
  std::string list = read_file(config.promo_dir + "/list.txt");
  auto pictures = std::make_shared<std::map<std::string, std::string>>();
  // The key is the entry's imageUrls text exactly as parsed, and the image route looks up the last
  // part of its path in the same form. If two entries share a key, the later one's picture stays.
  for (const auto& e : online::parse_redirection_list(list, "", ""))
    (*pictures)[e.imageUrls] = picture_for(e.gameName);
  const std::string list_path = R"(/RedirectionFiles/([A-Za-z0-9._-]+)\.txt)",
                    images = R"(/images/([A-Za-z0-9._-]+))";
  faults.allow(list_path, kAnyRouteFaults);
  faults.allow(images, kAnyRouteFaults);
  server.Get(list_path, [&config, list](const httplib::Request& req, httplib::Response& res) {
    if (std::string(req.matches[1]) != config.package || list.empty()) {
      res.status = 404;
      return;
    }
    res.set_content(list, "text/plain");
  });
  server.Get(images, [pictures](const httplib::Request& req, httplib::Response& res) {
    auto it = pictures->find(req.matches[1]);
    if (it == pictures->end()) {
      res.status = 404;
      return;
    }
    res.set_content(it->second, "image/png");
  });
  faults.allow("/store/apps/details", kAnyRouteFaults);
  server.Get("/store/apps/details", [](const httplib::Request& req, httplib::Response& res) {
    // The id comes from the query and goes into the page three times, so it is escaped once here,
    // before any of them.
    std::string id = html_escape(req.get_param_value("id"));
    res.set_content(
        "<!doctype html><title>" + id + "</title><h1>" + id + "</h1><p>Store page of " + id + ".</p>",
        "text/html; charset=utf-8");
  });
}

void add_fault_routes(httplib::Server& server, Faults& faults, const std::vector<std::string>& hosts) {
  // A web page the player visits can make the browser send requests here: one from another
  // origin has that origin's Origin header, and one through a name that resolves here (DNS
  // rebinding) has another Host. A JSON body cannot be sent cross-origin without asking first.
  auto refused = [hosts](const httplib::Request& req, httplib::Response& res) {
    auto named = [&](const std::string& value, const std::string& prefix) {
      for (const auto& h : hosts)
        if (value == prefix + h) return true;
      return false;
    };
    std::string host = req.get_header_value("Host");
    // Host names ignore case, so the header is lowered before comparing; entries of hosts must
    // therefore be in lower case to match.
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!named(host, "")) {
      res.status = 403;
      res.set_content("the Host header does not name this server", "text/plain");
      return true;
    }
    if (req.has_header("Origin") && !named(req.get_header_value("Origin"), "http://")) {
      res.status = 403;
      res.set_content("requests from other origins are refused", "text/plain");
      return true;
    }
    return false;
  };
  server.Post("/_faults", [&faults, refused](const httplib::Request& req, httplib::Response& res) {
    if (refused(req, res)) return;
    // Only the start is compared, so "application/json; charset=utf-8" passes as well.
    if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
      res.status = 415;
      res.set_content("a fault is sent as application/json", "text/plain");
      return;
    }
    std::string error;
    // With exceptions turned off, a parse error gives a discarded value. add() is then not called
    // and error stays empty, which selects the "not JSON" text below.
    auto j = nlohmann::json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !faults.add(j, &error)) {
      res.status = 400;
      res.set_content(error.empty() ? "not JSON" : error, "text/plain");
      return;
    }
    res.set_content("ok", "text/plain");
  });
  // There is no body to check here, so no Content-Type is asked for; browsers ask the server
  // before sending a DELETE to another origin anyway.
  server.Delete("/_faults", [&faults, refused](const httplib::Request& req, httplib::Response& res) {
    if (refused(req, res)) return;
    faults.clear();
    res.set_content("ok", "text/plain");
  });
}

}  // namespace services
