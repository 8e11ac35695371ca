#include "app/readmodel/trader_fees_cache.hpp"

#include "app/readmodel/trader_pilot_fees.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {
namespace {

std::optional<double> number_member(const nlohmann::json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

}  // namespace

std::string trader_fees_cache_key(const domain::TradeHub& hub) {
  return "trader_fees:" + std::to_string(hub.station_id);
}

std::optional<domain::TraderFees> read_trader_fees(const domain::TradeHub& hub) {
  auto cached = core::ttl_get(core::open_static_cache(), trader_fees_cache_key(hub));
  if (cached && *cached) {
    const nlohmann::json& body = **cached;
    if (!body.is_object()) return std::nullopt;
    auto broker = number_member(body, "broker_pct");
    auto tax = number_member(body, "sales_tax_pct");
    // A body missing either figure means "none known" until it expires.
    if (!broker || !tax) return std::nullopt;
    return domain::TraderFees{.broker_pct = *broker, .sales_tax_pct = *tax};
  }
  TraderFeesReport report = work_out_trader_fees(hub);
  // Skills unread because ESI is down are no "none known": kept, they would hold the default
  // fees for minutes after ESI answers again.
  if (report.skills_read || !core::esi_down_sentence()) {
    store_trader_fees(hub, report.fees.broker_pct, report.fees.sales_tax_pct, report.skills_read);
  }
  if (!report.skills_read) return std::nullopt;
  return report.fees;
}

void store_trader_fees(const domain::TradeHub& hub, double broker_pct, double sales_tax_pct, bool skills_read) {
  if (skills_read) {
    nlohmann::json body = {{"broker_pct", broker_pct}, {"sales_tax_pct", sales_tax_pct}};
    (void)core::ttl_put(core::open_static_cache(), trader_fees_cache_key(hub), body, TRADER_FEES_TTL_SECONDS);
  } else {
    (void)core::ttl_put(core::open_static_cache(), trader_fees_cache_key(hub), nullptr, NO_TRADER_FEES_TTL_SECONDS);
  }
}

}  // namespace brelvix::app
