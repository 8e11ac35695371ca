// The invention scan's judgement of each line that trades: priced inputs and materials, the
// pilot with the best chance (or the skills to train when nobody can invent it), the best
// decryptor, and whether an invented copy pays. Pure; the scan gathers the lines and prices.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/industry/blueprint_tables.hpp"
#include "domain/industry/cost_model.hpp"
#include "domain/industry/invention.hpp"
#include "domain/industry/invention_scan_result.hpp"

namespace brelvix::domain {

// One invention line of the universe database: a Tech I blueprint or an ancient relic that
// invents the blueprint of a product.
struct InventionLine {
  int64_t bp_id = 0;  // the inventing type
  int64_t product_bp = 0;
  int64_t runs = 0;  // of the invented copy before a decryptor
  double probability = 0;
  int64_t product_id = 0;
  int64_t product_qty = 0;
  std::string_view tier = "T2";
  bool is_relic = false;
  std::vector<MaterialQty> inv_materials;  // one attempt
  std::vector<SkillRequirement> inv_skills;
  std::vector<MaterialQty> bp_materials;  // one run of the invented blueprint
};

// "T3" for meta group 14, else "T2".
std::string_view invention_tier(std::optional<int64_t> meta_group);

// The product's cached 30-day history at the market hub.
struct ProductMarket {
  double daily_volume = 0;
  double mean_price = 0;
};

struct InventionTerms {
  std::span<const InventionPilot> pilots;
  const std::unordered_map<int64_t, std::string>& type_names;
  const PriceMap& input_prices;  // inputs and materials: the materials hub, else the market hub
  const PriceMap& product_prices;  // lowest ask at the market hub
  const PriceMap& adjusted_prices;
  std::span<const DecryptorPrice> decryptor_prices;
  double invention_cost_index = 0;
  double cost_index = 0;
  double facility_tax = 0;
  double sales_fee = 0;
  double share = 0;
  FacilityBonus facility;
};

struct TradedLine {
  const InventionLine* line;
  ProductMarket market;
};

// Rows best first (ties in line order) and the counts; `traded` is the number of lines given.
InventionScanResult evaluate_invention_lines(std::span<const TradedLine> lines, const InventionTerms& terms);

}  // namespace brelvix::domain
