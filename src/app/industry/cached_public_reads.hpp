// Public ESI routes that change slowly (the adjusted prices, the industry cost indices), kept
// in the response cache's `ttl` table for a lifetime the caller chooses. A failed read is no
// error: the caller gets nothing and carries on with its defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brelvix::app {

inline constexpr double INDUSTRY_PUBLIC_TTL_SECONDS = 3600;
inline constexpr std::string_view ADJUSTED_PRICES_KEY = "industry:adjusted";
inline constexpr std::string_view ADJUSTED_PRICES_PATH = "/markets/prices";
inline constexpr std::string_view INDUSTRY_SYSTEMS_KEY = "industry:systems";
inline constexpr std::string_view INDUSTRY_SYSTEMS_PATH = "/industry/systems";

// A fresh row's body as stored (JSON null when it is no JSON), else one GET of the path stored
// for `lifetime_seconds`. None when the row is missing or expired and the GET fails: an
// expired body is never returned.
std::optional<nlohmann::json> esi_get_cached_json(std::string_view key, double lifetime_seconds, std::string_view path);

}  // namespace brelvix::app
