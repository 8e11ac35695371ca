// What a build fixes: the program version, the shared sign-in application, the ESI
// compatibility date and the base address of every outside service. An environment variable
// may point a service elsewhere, but only at https, or at plain http on this machine's
// loopback with an explicit port (a test fake).
#pragma once

#include <string>
#include <string_view>

namespace brelvix::core {

inline constexpr std::string_view PROGRAM_VERSION = "0.7.5";

// The shared sign-in application's client id; empty: this build has no registered one.
inline constexpr std::string_view SHARED_SSO_CLIENT_ID = "";

inline constexpr std::string_view ESI_COMPATIBILITY_DATE = "2026-08-18";

// The product's web site, named in the User-Agent of requests to outside services.
inline constexpr std::string_view PRODUCT_SITE_URL = "https://brelvix.app";

enum class Service {
  Esi,
  Sso,
  StaticData,
  Images,
  Fuzzwork,
  ZkbApi,
  ZkbSite,
  ZkbFeed,
  EveScout,
  Wiki,
};

// EVE-Scout's public website, where the chain map's "EVE-Scout" credit links; never fetched.
inline constexpr std::string_view EVE_SCOUT_WEBSITE_URL = "https://www.eve-scout.com/";

// The service's base address without a trailing "/": the override when it is allowed, else
// the public default. Read on every call.
std::string service_base_url(Service service);

// The public default and the name of the overriding variable.
std::string_view service_default_url(Service service);
std::string_view service_env_name(Service service);

// True for https://…, and for a loopback http address.
bool is_allowed_service_override(std::string_view url);

// True for http://127.0.0.1:PORT… or http://localhost:PORT…, the port 1 to 65535.
bool is_loopback_http_url(std::string_view url);

}  // namespace brelvix::core
