// cityracer-services: the game's four remote endpoints played on this machine, for development,
// demos and tests. It listens on a loopback address only:
//   GET  /api/ip                          the time service: JSON with "date_time"
//   POST /NotiService/UserRegisterCC      registration: "UName" and "Pass" checked, recorded in SQLite
//   GET  /bundles/WinterEnvironment       the environment bundles, with their lengths
//   GET  /bundles/DesertEnvironment
//   GET  /RedirectionFiles/PACKAGE.txt    the cross-promotion list, and its pictures under /images/
//   GET  /store/apps/details?id=ID        a stand-in store page
//   POST /_faults  {"path": ..., "status"|"delay_ms"|"truncate"|"bad_json"|"rate"|"times": ...}
//   DELETE /_faults
// The registration credentials and the package identifier come from the same settings file the
// game reads, so the two agree without either being given the password on a command line.
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "app/services/faults.h"
#include "app/services/registrations.h"
#include "app/services/routes.h"
#include "platform/net/settings.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: cityracer-services [--host 127.0.0.1] [--port N] [--port-file FILE] [--data-dir DIR]\n"
    "                          [--bundle-dir DIR] [--promo-dir DIR] [--exit-with-parent]\n";

bool loopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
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
  bool exit_with_parent = false;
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
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "cityracer-services: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }
  if (!loopback(host)) {
    std::cerr << "cityracer-services: serves this machine only; " << host << " is not a loopback address\n";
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

  httplib::Server server;
  services::Faults faults;
  services::add_routes(server, config, faults, *registrations);
  int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    std::cerr << "cityracer-services: cannot listen on " << host << ":" << port << "\n";
    return 1;
  }
  if (!port_file.empty()) {
    std::string temp = port_file + ".tmp";
    std::ofstream(temp) << bound << "\n";
    fs::rename(temp, port_file, ec);
  }
  std::cout << "cityracer-services: listening on http://" << host << ":" << bound << std::endl;

  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
  });
  server.listen_after_bind();
  // Ended other than by a signal: wake the waiter so it can be joined.
  kill(getpid(), SIGTERM);
  waiter.join();
  return 0;
}
