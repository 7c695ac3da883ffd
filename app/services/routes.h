#pragma once
// The endpoints of the services server.
#include <httplib.h>

#include <string>
#include <vector>

#include "app/services/faults.h"
#include "app/services/registrations.h"

namespace services {

struct Config {
  std::string bundle_dir = CR_SERVICES_BUNDLE_DIR;
  std::string promo_dir = CR_SERVICES_PROMO_DIR;
  std::string user;
  std::string password;  // compared, never logged
  std::string package;
};

void add_routes(httplib::Server& server, const Config& config, Faults& faults, Registrations& registrations);

// POST and DELETE /_faults, answered only to requests whose Host is one of `hosts` ("ADDRESS:PORT").
void add_fault_routes(httplib::Server& server, Faults& faults, const std::vector<std::string>& hosts);

}  // namespace services
