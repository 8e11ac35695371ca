#include "domain/hubs.hpp"

namespace brelvix::domain {

const TradeHub* find_trade_hub(int64_t station_id) {
  for (const TradeHub& hub : TRADE_HUBS) {
    if (hub.station_id == station_id) return &hub;
  }
  return nullptr;
}

const TradeHub& trade_hub_by_station(int64_t station_id) {
  const TradeHub* hub = find_trade_hub(station_id);
  return hub ? *hub : TRADE_HUBS[0];
}

}  // namespace brelvix::domain
