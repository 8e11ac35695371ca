// What the LP scan reads of the outside world, each step turned into the scan's records: a
// pilot's balances, the factions, each corporation's details and store (through the day and
// week cache), its high-security hand-in stations, the item facts and the hub's prices, and
// the names of the chosen stations. Every universe step opens its own read-only connection
// and gives nothing when the database or its query fails; none of these fails the scan.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/lp/lp_store_answers.hpp"
#include "core/esi/esi_client.hpp"
#include "core/pilots/character.hpp"
#include "domain/lp/lp_scan_result.hpp"

namespace brelvix::app {

// Stations count as high security from this raw security up.
inline constexpr double LP_HIGHSEC = 0.45;

// "/characters/{id}/loyalty/points" with the pilot's own client; the error is ESI's text.
std::expected<std::vector<domain::LpBalance>, std::string> fetch_lp_balances(const core::EsiClient& client,
                                                                             const core::Character& pilot);

// Empty when the factions can't be read.
FactionNames read_lp_factions();

// One corporation's details and store. A failed details read leaves name and faction empty;
// a failed store read gives no offers, a count of 0 and its error.
struct LpStoreRead {
  std::string name;
  std::string faction;
  std::string offers_error;
  std::vector<domain::LpOffer> offers;
  int64_t offer_count = 0;
};
LpStoreRead read_lp_store(int64_t corporation_id, const FactionNames& factions);

struct LpStationRow {
  int64_t station_id = 0;
  int64_t system_id = 0;
  std::string system_name;
};
// The corporation's NPC stations in systems of security LP_HIGHSEC or more, as the query
// gives them.
std::vector<LpStationRow> read_lp_stations(int64_t corporation_id);

struct LpItemFacts {
  std::string name;
  std::string category;
  double volume = 0;  // ships at their packaged hull volume
};
using LpItemFactMap = std::unordered_map<int64_t, LpItemFacts>;
// The types the universe knows.
LpItemFactMap read_lp_item_facts(std::span<const int64_t> type_ids);

// Positive prices only; both empty when Fuzzwork didn't answer.
struct LpHubPrices {
  std::unordered_map<int64_t, double> sell;  // the lowest sell, where the side has orders
  std::unordered_map<int64_t, double> buy;   // the highest buy
};
LpHubPrices read_lp_hub_prices(int64_t station_id, std::span<const int64_t> type_ids);

// The universe's names first; when some are missing ESI's names of all of them, merged over.
std::map<int64_t, std::string> resolve_lp_station_names(const std::vector<int64_t>& station_ids);

}  // namespace brelvix::app
