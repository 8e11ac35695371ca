// What a scanned gas site is worth at the player's market hub: the gas sites among a system's
// signatures, and each site's value from the gas its clouds hold (the wiki's table) at the
// hub's lowest ask, with the title that lists what the estimate is made of. Pure.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/chain/probe_scanner.hpp"
#include "domain/sites/wiki_gas_table.hpp"

namespace brelvix::domain {

struct GasSiteInfo {
  std::string name;
  std::vector<GasTableRow> rows;
};

struct GasChip {
  double value = 0;
  std::string title;
};

// By site name; only sites worth more than nothing.
using GasChips = std::map<std::string, GasChip, std::less<>>;

// A group that contains "Gas", such as "Gas Site": only such a signature carries a chip.
bool is_gas_site(const Signature& signature);

// The names of the signatures whose group contains "Gas", in signature order, missing ones
// included; unnamed ones left out.
std::vector<std::string> collect_gas_site_names(std::span<const Signature> signatures);

// Each row's units at its gas's price, the gas found by name; an unknown or unpriced gas adds
// nothing but stays in the title. A later site of a name replaces an earlier one.
GasChips gas_site_values(std::span<const GasSiteInfo> sites,
                         const std::function<std::optional<int64_t>(std::string_view gas)>& type_id,
                         const std::unordered_map<int64_t, double>& prices, std::string_view hub_name);

// " <span class="chip" title="...">≈ {value} gas</span>"
std::string render_gas_chip(const GasChip& chip);

}  // namespace brelvix::domain
