#include "domain/hubs.hpp"

#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

// The first piece between Unicode white space; the whole name when it holds none.
std::string_view first_word(std::string_view name) {
  size_t start = std::string_view::npos;
  for (size_t at = 0; at < name.size();) {
    char32_t c = 0;
    size_t length = base::decode_utf8_char(name, at, c);
    bool blank = length > 0 && base::is_white_space(c);
    if (length == 0) length = 1;
    if (blank && start != std::string_view::npos) return name.substr(start, at - start);
    if (!blank && start == std::string_view::npos) start = at;
    at += length;
  }
  return start == std::string_view::npos ? name : name.substr(start);
}

}  // namespace

std::vector<HubStation> trade_hub_list() {
  std::vector<HubStation> hubs;
  for (const HubStationRow& row : HUB_STATIONS) {
    hubs.push_back({std::string(first_word(row.station_name)), row.station_id, row.system_id,
                    std::string(row.station_name)});
  }
  return hubs;
}

std::unordered_map<int64_t, int64_t> hub_region_map() {
  return {HUB_STATION_REGIONS.begin(), HUB_STATION_REGIONS.end()};
}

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
