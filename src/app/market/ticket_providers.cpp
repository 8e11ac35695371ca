/*
 * Builds the trade ticket's buy, sell and re-price queues by gathering the inputs and leaving the
 * choice and order of entries to the domain functions. Buying uses the last flip scan with the
 * staples and the recent marks. Selling takes prices and a trader from the scan, finds that pilot
 * in the store, reads orders or assets from ESI as the pilot, then resolves names. The first
 * failure ends the chain and its text becomes the queue's error. Locks are taken in one order: the
 * flip-scan slot, then the character store.
 */
#include "app/market/ticket_providers.hpp"

#include <algorithm>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "app/market/flip_scan.hpp"
#include "app/market/market_marks.hpp"
#include "app/market/staples_actions.hpp"
#include "app/prefs/core_prefs.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "domain/market/market_marks.hpp"
#include "domain/ticket/ticket_queues.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view NO_SCAN_YET = "No flip scan yet.";

// The scan's prices are another hub's after the player switched hubs: judging this hub's
// goods and orders by them would be wrong.
std::optional<std::string> scan_hub_mismatch(const FlipScan& scan, const domain::TradeHub& hub) {
  // Hubs are compared by station, so the same station passes whatever the names say; the names
  // serve the message.
  if (scan.hub.station_id == hub.station_id) return std::nullopt;
  return fmt::format("The flip scan is for {}. Rescan to trade at {}.", scan.hub.name, hub.name);
}

// A store that can't be read counts as having no pilots. scan_for_selling then leaves the trader
// empty, and trading_pilot reports the store's error when it loads the store itself.
std::vector<core::Character> stored_pilots() {
  auto store = core::load_character_store();
  return store ? store->list() : std::vector<core::Character>{};
}

struct ScanForSelling {
  std::string trader;  // the scan's, else the store's first trader or main; empty when none
  domain::HubPrices prices;  // none without a scan
};

// Both from one scan, under one hold of the slot.
std::expected<ScanForSelling, std::string> scan_for_selling(const domain::TradeHub& hub) {
  // The slot stays locked until the return, so the fallback below reads the character store while
  // holding it. Keep that order, slot before store, in new code that needs both.
  LockedFlipScan slot = lock_flip_scan();
  ScanForSelling taken;
  const std::optional<FlipScan>& scan = slot.state.result;
  if (scan) {
    if (auto mismatch = scan_hub_mismatch(*scan, hub)) return std::unexpected(*mismatch);
    taken.trader = scan->trader_name;
    taken.prices = scan->hub_prices;
  }
  // Reached without a scan as well as with a scan that names no trader. A missing scan is no error
  // here: the prices just stay empty, unlike in ticket_buy_entries, which refuses.
  if (taken.trader.empty()) {
    std::vector<core::Character> pilots = stored_pilots();
    auto found = std::ranges::find_if(pilots, [](const core::Character& p) { return p.role == "trader" || p.main; });
    if (found != pilots.end()) taken.trader = found->name;
  }
  return taken;
}

// The pilot of that name, else the first main (the scan's trader may have left the store).
std::expected<core::Character, std::string> trading_pilot(const std::string& name) {
  auto store = core::load_character_store();
  if (!store) return std::unexpected(store.error().display_text());
  std::vector<core::Character> pilots = store->list();
  auto found = std::ranges::find_if(pilots, [&](const core::Character& p) { return p.name == name; });
  if (found == pilots.end()) found = std::ranges::find_if(pilots, [](const core::Character& p) { return p.main; });
  if (found == pilots.end()) return std::unexpected(std::string("No pilot to sell as."));
  return *found;
}

domain::TicketEntries reprice_queue(const core::EsiClient& esi, const core::Character& pilot,
                                    const nlohmann::json& orders_answer, const domain::TradeHub& hub,
                                    const domain::HubPrices& prices) {
  // The orders were already fetched by ticket_sell_entries. This step adds what the domain needs
  // to judge them: item names, the scan's prices and the orders marked as modified within the
  // window.
  std::vector<domain::OwnOrder> orders = domain::read_own_orders(orders_answer);
  std::vector<int64_t> type_ids;
  for (const domain::OwnOrder& order : orders) type_ids.push_back(order.type_id);
  core::NameMap names = core::names_for_ids(esi, type_ids);
  std::set<std::string> modified =
      load_recent_marks(domain::ORDERS_MODIFIED_PREF, domain::ORDERS_MODIFIED_WINDOW);
  return domain::reprice_entries(orders, hub.station_id, prices, modified, names, pilot.name);
}

domain::TicketEntries sell_queue(const core::EsiClient& esi, const core::Character& pilot,
                                 const domain::TradeHub& hub, const domain::HubPrices& prices) {
  // Units held at the hub's station, by type. The map is filled page by page, so a type whose
  // stacks are spread over several pages ends up as one entry, and its name is asked for once.
  std::map<int64_t, int64_t> units;
  auto read = core::stream_esi_rows<domain::AssetRow>(
      esi, fmt::format("/characters/{}/assets", pilot.character_id), {}, domain::read_asset_row,
      [&](std::span<domain::AssetRow> page, const core::EsiPageBody&) {
        domain::add_station_units(page, hub.station_id, units);
      });
  // Pages read before a failure have already been added to the map. Returning here drops those
  // partial sums, so the player isn't offered a part of the hangar as if it were the whole.
  if (!read) return std::unexpected(read.error().display_text());
  std::vector<int64_t> type_ids;
  for (const auto& [type_id, held] : units) type_ids.push_back(type_id);
  core::NameMap names = core::names_for_ids(esi, type_ids);
  std::set<std::string> listed = load_recent_marks(domain::SELL_LISTED_PREF, domain::SELL_LISTED_WINDOW);
  return domain::sell_entries(units, prices, listed, names, pilot.name);
}

}  // namespace

domain::TicketEntries ticket_buy_entries() {
  const domain::TradeHub& hub = current_market_hub();
  std::set<int64_t> staples;
  std::string trader;
  std::vector<domain::FlipRow> rows;
  {
    // The block ends the hold on the slot before the marks are loaded and the entries built. What
    // is needed from the scan is copied out, because the slot may hold another scan afterwards.
    LockedFlipScan slot = lock_flip_scan();
    if (!slot.state.result) return std::unexpected(std::string(NO_SCAN_YET));
    if (auto mismatch = scan_hub_mismatch(*slot.state.result, hub)) return std::unexpected(*mismatch);
    staples = collect_staple_type_ids(core::pref_get("staples"));
    trader = slot.state.result->trader_name;
    rows = slot.state.result->flips;
  }
  std::set<std::string> placed = load_recent_marks(domain::FLIPS_PLACED_PREF, domain::FLIPS_PLACED_WINDOW);
  // The rows are this function's own copy, so moving them leaves the stored scan intact.
  return domain::buy_entries(std::move(rows), staples, placed, trader);
}

// The scan is checked first, so a hub mismatch is reported before a pilot is looked up or ESI is
// asked. The pilot found here is used for the login, the orders, the assets and the entries alike.
domain::TicketEntries ticket_sell_entries(bool reprice) {
  const domain::TradeHub& hub = current_market_hub();
  auto scan = scan_for_selling(hub);
  if (!scan) return std::unexpected(scan.error());
  auto pilot = trading_pilot(scan->trader);
  if (!pilot) return std::unexpected(pilot.error());
  auto esi = core::esi_client_for_character(pilot->character_id);
  if (!esi) return std::unexpected(esi.error());
  // Both forms ask for the orders, so a pilot whose market data ESI refuses fails alike in either.
  auto orders = esi->get_json(fmt::format("/characters/{}/orders", pilot->character_id));
  if (!orders) return std::unexpected(orders.error().display_text());
  if (reprice) return reprice_queue(*esi, *pilot, *orders, hub, scan->prices);
  return sell_queue(*esi, *pilot, hub, scan->prices);
}

}  // namespace brelvix::app
