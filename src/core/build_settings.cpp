/*
 * Looks up a service's row in one fixed table, then lets the row's environment variable replace
 * the address when the candidate passes the check. A refused candidate is dropped without a
 * message and the default stays. Nothing is cached, so a changed variable shows on the next call.
 */
#include "core/build_settings.hpp"

#include <cstdlib>

#include "base/text.hpp"

namespace brelvix::core {
namespace {

struct ServiceRow {
  Service service;
  std::string_view env;
  std::string_view url;
};

constexpr ServiceRow SERVICES[] = {
    {Service::Esi, "BRELVIX_ESI_URL", "https://esi.evetech.net"},
    {Service::Sso, "BRELVIX_SSO_URL", "https://login.eveonline.com"},
    {Service::StaticData, "BRELVIX_STATIC_DATA_URL", "https://developers.eveonline.com/static-data"},
    {Service::Images, "BRELVIX_IMAGE_URL", "https://images.evetech.net"},
    {Service::Fuzzwork, "BRELVIX_FUZZWORK_URL", "https://market.fuzzwork.co.uk"},
    {Service::ZkbApi, "BRELVIX_ZKB_API_URL", "https://zkillboard.com/api"},
    {Service::ZkbSite, "BRELVIX_ZKB_SITE_URL", "https://zkillboard.com"},
    {Service::ZkbFeed, "BRELVIX_ZKB_FEED_URL", "https://r2z2.zkillboard.com/ephemeral"},
    {Service::EveScout, "BRELVIX_EVESCOUT_URL", "https://api.eve-scout.com"},
    {Service::Wiki, "BRELVIX_WIKI_URL", "https://wiki.eveuniversity.org"},
};

// A value without a row gets the first one, so a new Service also needs its row in SERVICES or it
// would use ESI's address and variable.
const ServiceRow& row_of(Service service) {
  for (const ServiceRow& row : SERVICES) {
    if (row.service == service) return row;
  }
  return SERVICES[0];
}

bool is_loopback_with_port(std::string_view rest) {
  for (std::string_view host : {std::string_view("127.0.0.1:"), std::string_view("localhost:")}) {
    if (!rest.starts_with(host)) continue;
    std::string_view port = rest.substr(host.size());
    // Cuts at the path, query or fragment, so "8080/api?x" leaves "8080"; with none of them the
    // whole rest is the port.
    port = port.substr(0, port.find_first_of("/?#"));
    auto number = base::parse_unsigned(port, 65535);
    return number && *number > 0 && port.front() != '+';
  }
  return false;
}

}  // namespace

bool is_allowed_service_override(std::string_view url) {
  if (url.starts_with("https://")) return url.size() > 8;
  return is_loopback_http_url(url);
}

bool is_loopback_http_url(std::string_view url) {
  return url.starts_with("http://") && is_loopback_with_port(url.substr(7));
}

std::string_view service_default_url(Service service) { return row_of(service).url; }

std::string_view service_env_name(Service service) { return row_of(service).env; }

std::string service_base_url(Service service) {
  const ServiceRow& row = row_of(service);
  std::string url(row.url);
  if (const char* value = std::getenv(std::string(row.env).c_str())) {
    std::string_view candidate = base::trim(value);
    if (is_allowed_service_override(candidate)) url = candidate;
  }
  while (url.ends_with('/')) url.pop_back();
  return url;
}

}  // namespace brelvix::core
