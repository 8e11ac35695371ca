// Reading ESI's answers about loyalty points: a pilot's balances, the factions, a corporation's
// details and its store's offers. Integer fields take JSON integers within the signed 64-bit
// range only (a fraction, an exponent or a larger number reads 0), real fields any JSON number;
// nothing here fails or skips an element it wasn't told to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/lp/lp_scan_result.hpp"

namespace brelvix::app {

// The elements with at least 1 point, in order; a body that is not an array has none.
std::vector<domain::LpBalance> read_lp_balances(const nlohmann::json& body, std::string_view pilot);

// Faction id to name; a later element of one id replaces an earlier one.
using FactionNames = std::unordered_map<int64_t, std::string>;
FactionNames read_lp_factions(const nlohmann::json& body);

struct LpCorporationDocument {
  std::string name;
  int64_t faction_id = 0;
};
LpCorporationDocument read_lp_corporation_document(const nlohmann::json& body);

// One offer per element, in the store's order, every element counted (the offer count is the
// list's length): a quantity below 1 reads 1, required items only from an array.
std::vector<domain::LpOffer> read_lp_store_offers(const nlohmann::json& body, int64_t corporation_id);

}  // namespace brelvix::app
