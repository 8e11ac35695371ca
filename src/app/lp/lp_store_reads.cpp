/*
 * Gathers what an LP scan needs from ESI, from the local universe database and from Fuzzwork's
 * price aggregates, and shapes the answers into plain records. The JSON bodies are turned into
 * records by the readers of lp_store_answers.hpp. The faction map from read_lp_factions is passed
 * into read_lp_store, which uses it as its second source for a faction name. The functions share
 * no state, and a failed source leaves a result empty or partial; the balances and the store
 * offers also carry an error text.
 */
#include "app/lp/lp_store_reads.hpp"

#include <fmt/format.h>

#include "app/lp/lp_cached_get.hpp"
#include "app/readmodel/fuzzwork_aggregates.hpp"
#include "app/readmodel/universe_reader.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/universe_lookup.hpp"
#include "domain/industry/skill_effects.hpp"

namespace brelvix::app {
namespace {

// The faction of the corporation's agents, when the universe names one.
std::optional<std::string> agents_faction(int64_t corporation_id) {
  // No database, no matching row and a query that throws all end in nullopt, so read_lp_store
  // can't tell them apart and simply tries its next source.
  auto db = open_universe_reader();
  if (!db) return std::nullopt;
  try {
    SQLite::Statement query(*db, "SELECT faction_name FROM agents WHERE corp_id = ?1 AND faction_name != '' LIMIT 1");
    query.bind(1, corporation_id);
    if (query.executeStep()) return query.getColumn(0).getString();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

std::expected<std::vector<domain::LpBalance>, std::string> fetch_lp_balances(const core::EsiClient& client,
                                                                             const core::Character& pilot) {
  // Only a failed request is an error here: a body that isn't an array gives an empty list of
  // balances instead.
  auto body = client.get_json(fmt::format("/characters/{}/loyalty/points", pilot.character_id));
  if (!body) return std::unexpected(body.error().display_text());
  return read_lp_balances(*body, pilot.name);
}

FactionNames read_lp_factions() {
  auto body = lp_cached_get("lp:factions", LP_WEEK_SECONDS, "/universe/factions");
  return body ? read_lp_factions(*body) : FactionNames{};
}

LpStoreRead read_lp_store(int64_t corporation_id, const FactionNames& factions) {
  LpStoreRead read;
  // Details and offers of one corporation are cached under different key prefixes, because the id
  // alone would make the two bodies share an entry. They also age differently, a week against a
  // day.
  auto details = lp_cached_get(fmt::format("lp:corp:{}", corporation_id), LP_WEEK_SECONDS,
                               fmt::format("/corporations/{}", corporation_id));
  if (details) {
    LpCorporationDocument document = read_lp_corporation_document(*details);
    read.name = std::move(document.name);
    // The agents' faction wins over the one in the corporation's document. "Other" is used only
    // when the details were read but neither source has a name; after failed details the faction
    // stays empty.
    if (auto faction = agents_faction(corporation_id)) {
      read.faction = std::move(*faction);
    } else if (auto named = factions.find(document.faction_id); named != factions.end()) {
      read.faction = named->second;
    } else {
      read.faction = "Other";
    }
  }
  auto store = lp_cached_get(fmt::format("lpoffers:{}", corporation_id), LP_DAY_SECONDS,
                             fmt::format("/loyalty/stores/{}/offers", corporation_id));
  // The store is read whether or not the details were. An empty store and a failed one both count
  // 0 offers, so offers_error is what tells them apart.
  if (store) {
    read.offers = read_lp_store_offers(*store, corporation_id);
    read.offer_count = static_cast<int64_t>(read.offers.size());
  } else {
    read.offers_error = std::move(store.error());
  }
  return read;
}

std::vector<LpStationRow> read_lp_stations(int64_t corporation_id) {
  std::vector<LpStationRow> rows;
  auto db = open_universe_reader();
  if (!db) return rows;
  try {
    // The join drops stations whose system isn't in the systems table. The limit is inclusive:
    // security 0.45 passes, 0.44 doesn't.
    SQLite::Statement query(*db,
                            "SELECT n.id, n.system_id, s.name FROM npc_stations n JOIN systems s ON s.id = n.system_id "
                            "WHERE n.owner_id = ?1 AND s.security >= ?2");
    query.bind(1, corporation_id);
    query.bind(2, LP_HIGHSEC);
    // Rows are added one by one, so those read before an exception are still returned.
    for_each_row(query, [&](SQLite::Statement& row) {
      rows.push_back({row.getColumn(0).getInt64(), row.getColumn(1).getInt64(), row.getColumn(2).getString()});
    });
  } catch (const std::exception&) {
  }
  return rows;
}

LpItemFactMap read_lp_item_facts(std::span<const int64_t> type_ids) {
  LpItemFactMap facts;
  auto db = open_universe_reader();
  if (!db) return facts;
  try {
    SQLite::Statement query(*db, "SELECT name, category_name, group_name, volume FROM type_info WHERE id = ?1");
    for (int64_t type_id : type_ids) {
      if (facts.contains(type_id)) continue;
      // One prepared statement serves all the ids. SQLite refuses to bind to a statement that has
      // been stepped and not reset, so the reset has to come before the bind.
      query.reset();
      query.bind(1, type_id);
      try {
        if (!query.executeStep()) continue;
        std::string category = query.getColumn(1).getString();
        // Must stay ahead of the next line, which moves `category` away.
        double volume = domain::packaged_volume(category, query.getColumn(2).getString(), query.getColumn(3).getDouble());
        facts[type_id] = {query.getColumn(0).getString(), std::move(category), volume};
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return facts;
}

LpHubPrices read_lp_hub_prices(int64_t station_id, std::span<const int64_t> type_ids) {
  LpHubPrices prices;
  std::optional<HubAggregates> aggregates = fuzzwork_aggregates(station_id, type_ids);
  if (!aggregates) return prices;
  // The two sides are filled independently, so a type may have a sell price and no buy price, or
  // the reverse. Callers must expect an id to be absent from either map.
  for (const auto& [type_id, aggregate] : *aggregates) {
    if (auto sell = lowest_sell(aggregate)) prices.sell[type_id] = *sell;
    // Any positive buy counts, whatever its order count says.
    if (double buy = aggregate.buy.max.value_or(0); buy > 0) prices.buy[type_id] = buy;
  }
  return prices;
}

std::map<int64_t, std::string> resolve_lp_station_names(const std::vector<int64_t>& station_ids) {
  std::map<int64_t, std::string> names = core::type_names_from_universe(station_ids);
  // Counts are compared, not ids, which supposes distinct station ids: with two names for three
  // ids ESI is asked for all three. An id that neither source names is simply absent from the map.
  if (names.size() >= station_ids.size()) return names;
  auto client = core::esi_client_public();
  if (!client) return names;
  for (auto& [id, name] : core::names_for_ids(*client, station_ids)) names[id] = std::move(name);
  return names;
}

}  // namespace brelvix::app
