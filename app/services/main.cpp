// cityracer-services: the game's four remote endpoints played on this machine, for development,
// demos and tests. It listens on a loopback address only:
//   GET  /api/ip                          the time service: JSON with "date_time"
//   POST /NotiService/UserRegisterCC      registration: "UName" and "Pass" checked, recorded in SQLite
//   GET  /bundles/WinterEnvironment       the environment bundles, with their lengths
//   GET  /bundles/DesertEnvironment
//   GET  /RedirectionFiles/PACKAGE.txt    the cross-promotion list, and its pictures under /images/
//   GET  /store/apps/details?id=ID        a stand-in store page
//   POST /_faults  {"path": ..., "status"|"delay_ms"|"truncate"|"bad_json"|"rate"|"times": ...}
//   DELETE /_faults                       fault injection, only with --faults
// The registration credentials and the package identifier come from the same settings file the
// game reads, so the two agree without either being given the password on a command line.
#include <arpa/inet.h>
#include <netdb.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/services/faults.h"
#include "app/services/guarded_server.h"
#include "app/services/registrations.h"
#include "app/services/routes.h"
#include "platform/net/settings.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: cityracer-services [--host 127.0.0.1] [--port N] [--port-file FILE] [--data-dir DIR]\n"
    "                          [--bundle-dir DIR] [--promo-dir DIR] [--exit-with-parent] [--faults]\n";

void print_help(const services::Limits& limits) {
  std::cout
      << kUsage
      << "  --host ADDRESS   listen on this loopback address: 127.0.0.0/8, ::1, or localhost when it\n"
         "                   resolves to loopback (default 127.0.0.1)\n"
         "  --port N         listen on port N (default 47811; 0: any free port)\n"
         "  --port-file FILE write the port listened on to FILE\n"
         "  --data-dir DIR   keep the registrations in DIR\n"
         "  --bundle-dir DIR, --promo-dir DIR  serve the bundles and the cross-promotion list from DIR\n"
         "  --exit-with-parent  stop when the process that started the server ends\n"
         "  --faults         answer /_faults, so tests can make the other endpoints fail\n"
         "endpoints:\n"
         "  GET  /api/ip, POST /NotiService/UserRegisterCC, GET /bundles/WinterEnvironment,\n"
         "  GET  /bundles/DesertEnvironment, GET /RedirectionFiles/PACKAGE.txt, GET /images/NAME,\n"
         "  GET  /store/apps/details?id=ID\n"
      << "limits: request bodies up to " << limits.max_body << " bytes (413 beyond, before reading),\n"
      << "  heads up to " << limits.max_head << " bytes; a request must arrive within "
      << limits.request_timeout.count() / 1000 << " s, a kept connection idles up to "
      << limits.idle_timeout.count() / 1000 << " s; " << limits.workers << " workers\n"
      << services::fault_help();
}

// The numeric loopback address `host` names, or nothing. Only address literals and "localhost"
// are taken: any other name would be looked up, and could resolve anywhere.
std::optional<std::string> loopback_address(const std::string& host, std::string* why) {
  in_addr v4{};
  in6_addr v6{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    if ((ntohl(v4.s_addr) >> 24) == 127) return host;
    *why = host + " is not a loopback address";
    return std::nullopt;
  }
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return std::string("::1");
    *why = host + " is not a loopback address";
    return std::nullopt;
  }
  std::string lower;
  for (char c : host) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower != "localhost") {
    *why = host + " is not a loopback address (give 127.0.0.1, ::1 or localhost)";
    return std::nullopt;
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = getaddrinfo("localhost", nullptr, &hints, &found); rc != 0) {
    *why = std::string("localhost does not resolve: ") + gai_strerror(rc);
    return std::nullopt;
  }
  std::optional<std::string> first;
  for (addrinfo* a = found; a; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    bool loop = false;
    if (a->ai_family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(a->ai_addr);
      inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
      loop = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    } else if (a->ai_family == AF_INET6) {
      auto* in = reinterpret_cast<sockaddr_in6*>(a->ai_addr);
      inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
      loop = IN6_IS_ADDR_LOOPBACK(&in->sin6_addr);
    } else {
      continue;
    }
    if (!loop) {
      *why = std::string("localhost resolves to ") + text + ", which is not a loopback address";
      freeaddrinfo(found);
      return std::nullopt;
    }
    if (!first) first = text;
  }
  freeaddrinfo(found);
  if (!first) *why = "localhost resolves to no address";
  return first;
}

std::string default_data_dir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/cityracer-services";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/cityracer-services";
  return "cityracer-services";
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1", port_file, data_dir = default_data_dir();
  services::Config config;
  int port = 47811;
  bool exit_with_parent = false, with_faults = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "cityracer-services: " << a << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--host") {
      host = value();
    } else if (a == "--port") {
      try {
        port = std::stoi(value());
      } catch (const std::exception&) {
        port = -1;
      }
      if (port < 0 || port > 65535) {
        std::cerr << "cityracer-services: --port needs a number from 0 to 65535\n";
        return 2;
      }
    } else if (a == "--port-file") {
      port_file = value();
    } else if (a == "--data-dir") {
      data_dir = value();
    } else if (a == "--bundle-dir") {
      config.bundle_dir = value();
    } else if (a == "--promo-dir") {
      config.promo_dir = value();
    } else if (a == "--exit-with-parent") {
      exit_with_parent = true;
    } else if (a == "--faults") {
      with_faults = true;
    } else if (a == "--help" || a == "-h") {
      print_help(services::Limits{});
      return 0;
    } else {
      std::cerr << "cityracer-services: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }
  std::string why;
  std::optional<std::string> address = loopback_address(host, &why);
  if (!address) {
    std::cerr << "cityracer-services: serves this machine only; " << why << "\n";
    return 2;
  }
  if (exit_with_parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1) return 0;  // the parent is already gone
  }

  std::string error;
  auto settings = net::load_settings_file(net::settings_path(), true, &error);
  if (!settings) {
    std::cerr << "cityracer-services: " << error << "\n";
    return 1;
  }
  config.user = settings->registration_user;
  config.password = settings->registration_password;
  config.package = settings->package_name;

  std::error_code ec;
  fs::create_directories(data_dir, ec);
  std::unique_ptr<services::Registrations> registrations;
  try {
    registrations = std::make_unique<services::Registrations>(data_dir + "/registrations.db");
  } catch (const std::exception& e) {
    std::cerr << "cityracer-services: " << e.what() << "\n";
    return 1;
  }

  // Termination arrives on a thread of its own, which stops the server cleanly.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  services::Faults faults;
  services::GuardedServer server;
  services::add_routes(server, config, faults, *registrations);
  int bound =
      port == 0 ? server.bind_to_any_port(*address) : (server.bind_to_port(*address, port) ? port : -1);
  if (bound < 0) {
    std::cerr << "cityracer-services: cannot listen on " << host << ":" << port << "\n";
    return 1;
  }
  if (with_faults) {
    std::string listened = address->find(':') == std::string::npos ? *address : "[" + *address + "]";
    services::add_fault_routes(
        server, faults, {listened + ":" + std::to_string(bound), "localhost:" + std::to_string(bound)});
  }
  if (!port_file.empty()) {
    std::string temp = port_file + ".tmp";
    std::ofstream(temp) << bound << "\n";
    fs::rename(temp, port_file, ec);
  }
  std::string shown = address->find(':') == std::string::npos ? *address : "[" + *address + "]";
  std::cout << "cityracer-services: listening on http://" << shown << ":" << bound
            << (with_faults ? " (with fault injection)" : "") << std::endl;

  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
  });
  server.listen_after_bind();
  // The routes use the faults and the registrations: no worker may outlive them.
  server.close_connections();
  // Ended other than by a signal: wake the waiter so it can be joined.
  kill(getpid(), SIGTERM);
  waiter.join();
  return 0;
}
