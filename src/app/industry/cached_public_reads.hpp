// Public ESI routes that change slowly (the adjusted prices, the industry cost indices), kept
// in the response cache's `ttl` table for a lifetime the caller chooses. The caller decides
// what a failed read costs: the scans carry on with their defaults unless it found ESI down.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/esi/esi_error.hpp"

namespace brelvix::app {

inline constexpr double INDUSTRY_PUBLIC_TTL_SECONDS = 3600;
inline constexpr std::string_view ADJUSTED_PRICES_KEY = "industry:adjusted";
inline constexpr std::string_view ADJUSTED_PRICES_PATH = "/markets/prices";
inline constexpr std::string_view INDUSTRY_SYSTEMS_KEY = "industry:systems";
inline constexpr std::string_view INDUSTRY_SYSTEMS_PATH = "/industry/systems";

// A fresh row's body as stored (JSON null when it is no JSON), else one GET of the path stored
// for `lifetime_seconds` (a body that is no JSON reads as null and isn't stored). The GET's
// failure when the row is missing or expired: an expired body is never returned.
std::expected<nlohmann::json, core::EsiError> esi_get_cached_json(std::string_view key, double lifetime_seconds,
                                                                  std::string_view path);

}  // namespace brelvix::app
