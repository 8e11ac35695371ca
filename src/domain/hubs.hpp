// The five trade hubs of the game, in the order the market hub choice lists them. Jita is the
// default hub wherever a choice is missing or unknown.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brelvix::domain {

struct TradeHub {
  std::string_view name;
  std::string_view region_name;
  int64_t station_id;
  int64_t system_id;
  int64_t region_id;
  int64_t corporation_id;  // the station's owner
  int64_t faction_id;
};

inline constexpr std::array<TradeHub, 5> TRADE_HUBS = {{
    {"Jita", "The Forge", 60003760, 30000142, 10000002, 1000035, 500001},
    {"Amarr", "Domain", 60008494, 30002187, 10000043, 1000086, 500003},
    {"Dodixie", "Sinq Laison", 60011866, 30002659, 10000032, 1000120, 500004},
    {"Rens", "Heimatar", 60004588, 30002510, 10000030, 1000049, 500002},
    {"Hek", "Metropolis", 60005686, 30002053, 10000042, 1000057, 500002},
}};

// The hub with that station, or Jita for any other id.
const TradeHub& trade_hub_by_station(int64_t station_id);

// The hub with that station, or nullptr.
const TradeHub* find_trade_hub(int64_t station_id);

}  // namespace brelvix::domain
