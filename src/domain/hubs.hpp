// The five trade hubs of the game, in the order the market hub choice lists them. Jita is the
// default hub wherever a choice is missing or unknown.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brelvix::domain {

struct TradeHub {
  std::string_view name;
  std::string_view region_name;
  int64_t station_id;
  int64_t system_id;
  int64_t region_id;
  int64_t corporation_id;  // the station's owner
  int64_t faction_id;
  friend bool operator==(const TradeHub&, const TradeHub&) = default;
};

inline constexpr std::array<TradeHub, 5> TRADE_HUBS = {{
    {"Jita", "The Forge", 60003760, 30000142, 10000002, 1000035, 500001},
    {"Amarr", "Domain", 60008494, 30002187, 10000043, 1000086, 500003},
    {"Dodixie", "Sinq Laison", 60011866, 30002659, 10000032, 1000120, 500004},
    {"Rens", "Heimatar", 60004588, 30002510, 10000030, 1000049, 500002},
    {"Hek", "Metropolis", 60005686, 30002053, 10000042, 1000057, 500002},
}};

// The hub stations' full names, in the same order as TRADE_HUBS.
struct HubStationRow {
  int64_t station_id;
  int64_t system_id;
  std::string_view station_name;
};

inline constexpr std::array<HubStationRow, 5> HUB_STATIONS = {{
    {60003760, 30000142, "Jita IV - Moon 4 - Caldari Navy Assembly Plant"},
    {60008494, 30002187, "Amarr VIII (Oris) - Emperor Family Academy"},
    {60011866, 30002659, "Dodixie IX - Moon 20 - Federation Navy Assembly Plant"},
    {60004588, 30002510, "Rens VI - Moon 8 - Brutor Tribe Treasury"},
    {60005686, 30002053, "Hek VIII - Moon 12 - Boundless Creation Factory"},
}};

// (station id, region id) of each hub, in the same order.
inline constexpr std::array<std::pair<int64_t, int64_t>, 5> HUB_STATION_REGIONS = {{
    {60003760, 10000002},
    {60008494, 10000043},
    {60011866, 10000032},
    {60004588, 10000030},
    {60005686, 10000042},
}};

// One row of the hub list, owned by the caller.
struct HubStation {
  std::string name;  // the station name's first word: the hub's short name
  int64_t station_id = 0;
  int64_t system_id = 0;
  std::string station_name;
  friend bool operator==(const HubStation&, const HubStation&) = default;
};

// The five hubs in table order.
std::vector<HubStation> trade_hub_list();

// Station id to region id of the five hubs.
std::unordered_map<int64_t, int64_t> hub_region_map();

// The hub with that station, or Jita for any other id.
const TradeHub& trade_hub_by_station(int64_t station_id);

// The hub with that station, or nullptr.
const TradeHub* find_trade_hub(int64_t station_id);

}  // namespace brelvix::domain
