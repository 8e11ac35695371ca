// The ESI answers the trader fees and the price fallback read: skills, standings, resolved
// skill names and the market price list. Whatever they hold, the readers give values and the
// fees stay within their bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/readmodel/esi_prices.hpp"
#include "app/readmodel/trade_skill_answers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix;
  nlohmann::json value =
      nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (value.is_discarded()) return 0;
  auto levels = app::trade_skill_levels(app::trade_skill_ids(value), app::applied_skill_levels(value));
  domain::TraderFees fees =
      domain::trader_fees_from_skills(levels, app::standings_by_source(value), domain::TRADE_HUBS[0]);
  if (fees.broker_pct < 0) __builtin_trap();

  const std::vector<int64_t> requested{34, 35, 36};
  app::PriceMap prices;
  app::add_esi_prices(value, requested, app::EsiPriceRule::AverageElseAdjusted, prices);
  for (const auto& [type_id, price] : prices) {
    if (!(price > 0) || type_id < 34 || type_id > 36) __builtin_trap();
  }
  return 0;
}
