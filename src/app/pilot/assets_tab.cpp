/*
 * Turns a pilot's asset pages into a valued list by place, with a sell-or-haul verdict for goods
 * at another trade hub. read_pilot_assets_tab collects the pages and the ship in space, then
 * render_pilot_assets sums them by root location, fills one Pricing, sorts the places by value and
 * draws a section for each. Pricing is filled before the first place is valued and is read-only
 * from then on. Hub buy prices and the route are fetched later, per place. Within a section the
 * rows have to be built before the heading, which prints the counts they collect.
 */
#include "app/pilot/assets_tab.hpp"

#include <algorithm>
#include <compare>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/market/item_volumes.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/fuzzwork_aggregates.hpp"
#include "app/readmodel/hub_prices.hpp"
#include "app/readmodel/jump_walks.hpp"
#include "app/readmodel/location_names.hpp"
#include "app/readmodel/ship_in_space.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "core/esi/esi_paging.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/static_cache.hpp"
#include "domain/pilot/esi_assets.hpp"
#include "domain/pilot/haul_verdict.hpp"

namespace brelvix::app {
namespace {

using domain::RootAssetLocations;

// Everything one view prices with, looked up once for all the pilot's types.
struct Pricing {
  // Price per unit by type id; a type without a price is absent and is valued at 0 through
  // price_of.
  PriceMap home_prices;
  // Set in look_up_pricing; the code after it dereferences this without a check.
  const domain::TradeHub* hub = nullptr;
  FeePercents fees;
  domain::IndustrySettings courier;
  ItemVolumes volumes;
  // Holds type names and place names together, fetched in one lookup.
  core::NameMap names;
};

struct ItemRow {
  int64_t type_id = 0;
  uint64_t quantity = 0;
  double value = 0;
};

// The value covers the items folded into the "more items" row as well, so it can exceed the sum of
// the rows drawn in full.
struct Place {
  int64_t location_id = 0;
  std::vector<ItemRow> items;  // by value, highest first
  double value = 0;
};

// Another hub's station, with what the comparison needs once both could be had.
struct HubComparison {
  // Null when the place is no trade hub or is the home hub itself: then there is neither a note
  // nor a verdict column. Set without both answers below, it yields the warning in the heading.
  const domain::TradeHub* hub = nullptr;
  std::optional<HubAggregates> aggregates;
  std::optional<uint32_t> jumps;
  // Has to hold before verdict_cell runs, which dereferences both optionals.
  bool on() const { return aggregates && jumps; }
};

// Values sort highest first in a total order of doubles; ties keep the order they came in.
template <class Row>
void sort_by_value(std::vector<Row>& rows) {
  // A plain > isn't a valid sort order once a NaN is among the values; strong_order ranks that
  // too. The stable sort is what keeps ties in place.
  std::ranges::stable_sort(rows, [](const Row& a, const Row& b) { return std::strong_order(a.value, b.value) > 0; });
}

double price_of(const Pricing& pricing, int64_t type_id) {
  auto price = pricing.home_prices.find(type_id);
  return price == pricing.home_prices.end() ? 0 : price->second;
}

// Pages hold about as many stacks as the first one. X-Pages is ESI's to say, so an absurd
// count reserves no more than a very large pilot's list.
size_t reserved_pages(const core::EsiPageBody& page) {
  constexpr int64_t MOST_PAGES_RESERVED = 100;
  // A missing count is taken as 1, a zero or negative one is raised to 1 and 5000 is cut to 100.
  // This limits the reservation alone: further pages still load and the vector grows.
  return static_cast<size_t>(std::clamp<int64_t>(core::esi_page_count(page.headers).value_or(1), 1, MOST_PAGES_RESERVED));
}

std::string compact_or_dash(double value) { return value > 0 ? base::format_compact_number(value) : "-"; }

// One type can lie in several places, so the ids are sorted, which brings duplicates together for
// unique, and each is priced and named once.
std::vector<int64_t> type_ids_of(const RootAssetLocations& roots) {
  std::vector<int64_t> ids;
  for (const auto& [place, types] : roots) {
    for (const auto& [type, quantity] : types) ids.push_back(type);
  }
  std::ranges::sort(ids);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

Pricing look_up_pricing(const core::EsiClient& client, const RootAssetLocations& roots,
                        const std::vector<int64_t>& type_ids) {
  Pricing pricing;
  pricing.home_prices = hub_item_values(type_ids);
  pricing.hub = &market_hub_from_db(core::app_db_path());
  pricing.fees = trader_fees_for_db(core::app_db_path());
  pricing.courier = load_industry_settings();
  pricing.volumes = read_item_volumes(type_ids);
  // A copy, because place ids join the list for the name lookup while `type_ids` stays purely
  // types.
  std::vector<int64_t> named = type_ids;
  for (const auto& [place, types] : roots) {
    // Larger ids stay out of this lookup; location_display_name gets the client and the cache to
    // name those places.
    if (place <= LARGEST_GAME_PLACE_ID) named.push_back(place);
  }
  pricing.names = core::names_for_ids(client, named);
  return pricing;
}

std::vector<Place> places_by_value(const RootAssetLocations& roots, const Pricing& pricing) {
  std::vector<Place> places;
  places.reserve(roots.size());
  for (const auto& [location, types] : roots) {
    Place place{location, {}, 0};
    for (const auto& [type, quantity] : types) {
      // For example, 200 units at 5.5 make 1,100; an unpriced type adds 0 but keeps its row.
      double value = static_cast<double>(quantity) * price_of(pricing, type);
      place.items.push_back({type, quantity, value});
      place.value += value;
    }
    // item_rows cuts the list after a fixed number of rows, so sorting first makes sure the most
    // valuable items are the ones shown.
    sort_by_value(place.items);
    places.push_back(std::move(place));
  }
  sort_by_value(places);
  return places;
}

HubComparison compare_with_hub(const Place& place, const Pricing& pricing) {
  HubComparison comparison;
  const domain::TradeHub* other = domain::find_trade_hub(place.location_id);
  // Returns with a null hub, before any prices or routes are fetched. Home goods are already
  // valued at the home hub, so there is nothing to compare.
  if (!other || other->station_id == pricing.hub->station_id) return comparison;
  comparison.hub = other;
  std::vector<int64_t> types;
  for (const ItemRow& item : place.items) types.push_back(item.type_id);
  comparison.aggregates = fuzzwork_aggregates(other->station_id, types);
  comparison.jumps = highsec_jumps_between(other->system_id, pricing.hub->system_id);
  return comparison;
}

// Counts just the rows that got a verdict. Items folded into the last row are in neither figure,
// nor are those with an empty cell.
struct VerdictCounts {
  size_t haul = 0;
  size_t sell_here = 0;
};

std::string verdict_cell(const ItemRow& item, const HubComparison& comparison, const Pricing& pricing,
                         VerdictCounts& counts) {
  auto aggregate = comparison.aggregates->find(item.type_id);
  auto volume = pricing.volumes.find(item.type_id);
  // Whatever is missing enters as 0: no home price, no buy order at this hub or no known volume.
  // Whether a verdict is possible from that is left to sell_here_or_haul.
  domain::HaulInputs inputs{
      .home_price = price_of(pricing, item.type_id),
      .buy_here = aggregate == comparison.aggregates->end() ? 0 : aggregate->second.buy.max.value_or(0),
      .unit_volume = volume == pricing.volumes.end() ? 0 : volume->second.volume,
      .jumps = static_cast<int32_t>(*comparison.jumps),
      .sales_tax_pct = pricing.fees.sales_tax_pct,
      .broker_pct = pricing.fees.broker_pct,
  };
  auto verdict = domain::sell_here_or_haul(inputs, pricing.courier);
  // The empty cell keeps the row as wide as the header; neither counter moves.
  if (!verdict) return "<td></td>";
  // The verdict's amounts are per unit. At 12 hauled against 10 here, a stack of 300 compares
  // 3,600 with 3,000.
  double units = static_cast<double>(item.quantity);
  if (verdict->haul_wins()) {
    ++counts.haul;
    return fmt::format(R"(<td class="small"><b class="good">haul</b> {} vs {} here</td>)",
                       base::format_compact_number(verdict->haul * units),
                       base::format_compact_number(verdict->sell_here * units));
  }
  ++counts.sell_here;
  return fmt::format(R"(<td class="small"><b>sell here</b> {} vs {} hauled</td>)",
                     base::format_compact_number(verdict->sell_here * units),
                     base::format_compact_number(verdict->haul * units));
}

std::string item_rows(const Place& place, const HubComparison& comparison, const Pricing& pricing,
                      VerdictCounts& counts) {
  std::string rows;
  // With 40 items, 25 get a row and the last line sums up the other 15.
  size_t shown = std::min(place.items.size(), ASSET_ROWS_PER_PLACE);
  for (size_t i = 0; i < shown; ++i) {
    const ItemRow& item = place.items[i];
    auto name = pricing.names.find(item.type_id);
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td>{}</tr>)",
                        name == pricing.names.end() ? std::string("type") : base::escape_html(name->second),
                        base::format_grouped_number(static_cast<double>(item.quantity), 0),
                        compact_or_dash(price_of(pricing, item.type_id)), compact_or_dash(item.value),
                        comparison.on() ? verdict_cell(item, comparison, pricing, counts) : "");
  }
  // The empty cell at the end is added under the same condition as the verdict header, so the
  // columns stay aligned.
  if (place.items.size() > shown) {
    double rest = 0;
    for (size_t i = shown; i < place.items.size(); ++i) rest += place.items[i].value;
    rows += fmt::format(
        R"(<tr><td class="muted">{} more items</td><td></td><td></td><td class="num muted">{}</td>{}</tr>)",
        place.items.size() - shown, base::format_compact_number(rest), comparison.on() ? "<td></td>" : "");
  }
  return rows;
}

// Three outcomes: nothing for an ordinary place or the home hub, a warning when prices or route
// are missing, otherwise the distance and the two counts.
std::string heading_note(const HubComparison& comparison, const Pricing& pricing, const VerdictCounts& counts) {
  if (!comparison.hub) return {};
  std::string hub = base::escape_html(comparison.hub->name);
  if (!comparison.on()) return fmt::format(R"( <span class="warnc small">{} hub: couldn't price it there right now</span>)", hub);
  return fmt::format(R"( <span class="muted small">{} hub, {} to {}: {} worth hauling, {} better sold here</span>)",
                     hub, base::format_count(*comparison.jumps, "high-sec jump"), base::escape_html(pricing.hub->name),
                     counts.haul, counts.sell_here);
}

std::string place_section(const core::EsiClient& client, const core::StaticCacheDb& cache, const Place& place,
                          const Pricing& pricing) {
  HubComparison comparison = compare_with_hub(place, pricing);
  VerdictCounts counts;
  // Has to run before heading_note below, because it fills `counts`; otherwise the heading would
  // report zeros.
  std::string rows = item_rows(place, comparison, pricing, counts);
  return fmt::format(
      R"(<h3>{} <span class="num">{}</span>{}</h3><table><thead><tr><th>Item</th><th class="num">Quantity</th><th class="num">Unit</th><th class="num">Value</th>{}</tr></thead><tbody>{}</tbody></table>)",
      base::escape_html(location_display_name(client, cache, place.location_id, pricing.names)),
      base::format_compact_number(place.value), heading_note(comparison, pricing, counts),
      comparison.on() ? "<th>Sell here or haul</th>" : "", rows);
}

std::string summary(const std::vector<Place>& places, const Pricing& pricing) {
  double total = 0;
  for (const Place& place : places) total += place.value;
  std::string hub = base::escape_html(pricing.hub->name);
  return fmt::format(
      R"(<p class="summary"><b>{}</b> in {}, valued at {}'s lowest sell price. <span class="muted">At another trade hub, each item also shows whether selling there now (into the best buy order) or hauling it to {} and listing it nets more, after your fees and the Industry courier rate. Items in ships and containers count where the ship or container is.</span></p>)",
      base::format_compact_number(total), base::format_count(static_cast<int64_t>(places.size()), "place"), hub, hub);
}

}  // namespace

std::expected<std::string, core::EsiError> read_pilot_assets_tab(const core::EsiClient& client,
                                                                 const std::string& path) {
  std::vector<domain::EsiAsset> assets;
  bool first = true;
  auto read = core::stream_esi_rows<domain::EsiAsset>(
      client, path, {}, domain::read_esi_asset, [&](std::span<domain::EsiAsset> rows, const core::EsiPageBody& page) {
        // Reserves once, from the first page: 1,000 rows and a page count of 7 make room for
        // 7,000. Later pages skip this.
        if (std::exchange(first, false)) assets.reserve(rows.size() * reserved_pages(page));
        std::ranges::move(rows, std::back_inserter(assets));
      });
  // Rows that arrived before the failure are dropped, so a partial list is not shown as the
  // pilot's total.
  if (!read) return std::unexpected(read.error());
  // Cuts "/characters/42/assets" down to "/characters/42", the path that add_ship_in_space works
  // from. It has to run before rendering, so that the ship is among the assets when they are
  // summed by place.
  add_ship_in_space(client, std::string_view(path).substr(0, path.rfind("/assets")), assets);
  return render_pilot_assets(client, assets);
}

std::string render_pilot_assets(const core::EsiClient& client, const std::vector<domain::EsiAsset>& assets) {
  RootAssetLocations roots = domain::root_asset_locations(assets);
  // Ends before any price, fee or name is looked up.
  if (roots.empty()) return R"(<p class="muted">No assets.</p>)";
  Pricing pricing = look_up_pricing(client, roots, type_ids_of(roots));
  std::vector<Place> places = places_by_value(roots, pricing);
  // Opened once and shared by the sections for their place names.
  core::StaticCacheDb cache = core::open_static_cache();
  std::string out = summary(places, pricing);
  for (const Place& place : places) out += place_section(client, cache, place, pricing);
  return out;
}

}  // namespace brelvix::app
