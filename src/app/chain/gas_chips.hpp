// The value chips of the gas sites in a system's signatures: what each site's clouds hold,
// from its EVE University wiki page, at the market hub's lowest ask from Fuzzwork. Every
// failure only drops chips; nothing is reported.
#pragma once

#include <filesystem>
#include <span>
#include <unordered_map>

#include "app/readmodel/fuzzwork_answer.hpp"
#include "domain/chain/gas_values.hpp"

namespace brelvix::app {

domain::GasChips gas_site_chips(std::span<const domain::Signature> signatures, const std::filesystem::path& app_db);

// The lowest ask of each type that has one above 0.
std::unordered_map<int64_t, double> sell_min_prices(const HubAggregates& aggregates);

}  // namespace brelvix::app
