/*
 * Goes from signatures to site names, from those to the gas tables of their wiki pages, then to
 * type ids and hub prices, and hands the result to gas_site_values. No names, no readable page or
 * no universe database ends the work early with no chips, which also spares the later look-ups. A
 * failed price request doesn't end it: the valuation then runs with no prices.
 */
#include "app/chain/gas_chips.hpp"

#include <set>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>

#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/fuzzwork_aggregates.hpp"
#include "app/wiki/wiki_client.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::app {
namespace {

std::vector<domain::GasSiteInfo> sites_from_wiki(const std::vector<std::string>& names) {
  std::vector<domain::GasSiteInfo> sites;
  std::set<std::string, std::less<>> asked;
  for (const std::string& name : names) {
    if (!asked.insert(name).second) continue;  // one page a name: same site, same chip
    auto wikitext = wiki_fetch_wikitext(name);
    // A page that can't be fetched, or whose table has no rows, costs its own site and leaves the
    // others.
    if (!wikitext) continue;
    std::vector<domain::GasTableRow> rows = domain::parse_wiki_table(*wikitext);
    if (!rows.empty()) sites.push_back({name, std::move(rows)});
  }
  return sites;
}

// Each gas name of the sites that the universe knows, with its type id.
std::unordered_map<std::string, int64_t> gas_type_ids(SQLite::Database& universe,
                                                      const std::vector<domain::GasSiteInfo>& sites) {
  std::unordered_map<std::string, int64_t> ids;
  try {
    SQLite::Statement query(universe, "SELECT id FROM type_info WHERE name = ?1");
    for (const domain::GasSiteInfo& site : sites) {
      for (const domain::GasTableRow& row : site.rows) {
        // A gas found at several sites is looked up once; one the universe doesn't know gets no
        // entry and is asked for again at the next site.
        if (ids.contains(row.gas)) continue;
        query.reset();
        query.bind(1, row.gas);
        if (query.executeStep()) ids[row.gas] = query.getColumn(0).getInt64();
      }
    }
  } catch (const SQLite::Exception&) {
    // The gases found so far still count.
  }
  return ids;
}

}  // namespace

// A type missing from the result means no usable price: minimum asks of 12.5 and 0 give one entry,
// 12.5.
std::unordered_map<int64_t, double> sell_min_prices(const HubAggregates& aggregates) {
  std::unordered_map<int64_t, double> prices;
  for (const auto& [type_id, aggregate] : aggregates) {
    if (aggregate.sell.min && *aggregate.sell.min > 0) prices[type_id] = *aggregate.sell.min;
  }
  return prices;
}

domain::GasChips gas_site_chips(std::span<const domain::Signature> signatures, const std::filesystem::path& app_db) {
  std::vector<std::string> names = domain::collect_gas_site_names(signatures);
  if (names.empty()) return {};
  std::vector<domain::GasSiteInfo> sites = sites_from_wiki(names);
  if (sites.empty()) return {};
  auto universe = core::open_universe_db_read_only(core::universe_db_path());
  if (!universe) return {};
  std::unordered_map<std::string, int64_t> ids = gas_type_ids(**universe, sites);
  std::vector<int64_t> type_ids;
  for (const auto& [name, id] : ids) type_ids.push_back(id);
  const domain::TradeHub& hub = market_hub_from_db(app_db);
  std::unordered_map<int64_t, double> prices;
  // On failure the map stays empty, and the sites are still passed on with their ids.
  if (auto aggregates = fuzzwork_aggregates(hub.station_id, type_ids)) prices = sell_min_prices(*aggregates);
  return domain::gas_site_values(
      sites,
      [&ids](std::string_view gas) -> std::optional<int64_t> {
        // The map is keyed by std::string and has no look-up by string_view, so a temporary string
        // is made. A gas without a type id answers nothing rather than an id of 0.
        auto found = ids.find(std::string(gas));
        if (found == ids.end()) return std::nullopt;
        return found->second;
      },
      prices, hub.name);
}

}  // namespace brelvix::app
