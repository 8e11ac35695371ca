// The character page's Loyalty tab (points per corporation) and Contracts tab (the first 40
// contracts of every page ESI gives). Unexpected JSON shapes read as empty texts and zeros.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"
#include "core/esi/name_resolution.hpp"

namespace brelvix::app {

inline constexpr size_t CONTRACTS_SHOWN = 40;

// Each entry's "corporation_id", in order (0 when it is no integer).
std::vector<int64_t> loyalty_corporation_ids(const nlohmann::json& answer);
std::string loyalty_table(const nlohmann::json& answer, const core::NameMap& names);
std::string render_pilot_loyalty(const core::EsiClient& client, const nlohmann::json& answer);

// `now` in Unix seconds tells an expired contract from one still outstanding.
std::string contracts_table(const nlohmann::json& answer, double now);
std::string render_pilot_contracts(const core::EsiClient& client, const nlohmann::json& answer);

}  // namespace brelvix::app
