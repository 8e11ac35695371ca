/*
 * Prices gas sites and renders the result. Signatures are filtered to named gas sites, each site's
 * rows are summed at the given prices, and the total becomes a chip with a title listing the
 * gases. The title holds raw text until the chip is rendered.
 */
#include "domain/chain/gas_values.hpp"

#include <fmt/format.h>

#include "base/format.hpp"

namespace brelvix::domain {

bool is_gas_site(const Signature& signature) { return signature.grp.find("Gas") != std::string::npos; }

std::vector<std::string> collect_gas_site_names(std::span<const Signature> signatures) {
  std::vector<std::string> names;
  for (const Signature& signature : signatures) {
    if (is_gas_site(signature) && !signature.name.empty()) names.push_back(signature.name);
  }
  return names;
}

GasChips gas_site_values(std::span<const GasSiteInfo> sites,
                         const std::function<std::optional<int64_t>(std::string_view gas)>& type_id,
                         const std::unordered_map<int64_t, double>& prices, std::string_view hub_name) {
  GasChips chips;
  for (const GasSiteInfo& site : sites) {
    double value = 0;
    std::string items;
    for (const GasTableRow& row : site.rows) {
      if (std::optional<int64_t> id = type_id(row.gas)) {
        auto price = prices.find(*id);
        // With 3000 units at 20 and 500 units of an unpriced gas, the value is 60000 while the
        // title lists both.
        if (price != prices.end()) value += static_cast<double>(row.units) * price->second;
      }
      if (!items.empty()) items += ", ";
      items += fmt::format("{} {}", base::format_grouped_number(static_cast<double>(row.units), 0), row.gas);
    }
    // A site worth nothing adds no chip, and it leaves an earlier chip of the same name in place.
    if (value > 0) {
      chips.insert_or_assign(site.name,
                             GasChip{value, fmt::format("{} at {}'s lowest ask (EVE University wiki)", items, hub_name)});
    }
  }
  return chips;
}

std::string render_gas_chip(const GasChip& chip) {
  return fmt::format(" <span class=\"chip\" title=\"{}\">≈ {} gas</span>", base::escape_html(chip.title),
                     base::format_compact_number(chip.value));
}

}  // namespace brelvix::domain
