/*
 * Gathers the pilots' orders at the home hub and rates them against other traders' prices. Work
 * goes in two passes: the first reads each pilot's list, names the items and keeps the hub's
 * orders; the second fetches the order books once for all of them. The books must wait until the
 * first pass ends, because the set of own order ids to leave out is complete only then.
 * judge_own_order later compares a single order with the collected prices.
 */
#include "app/market/own_hub_orders.hpp"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "app/market/market_fetch.hpp"
#include "app/prefs/core_prefs.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/market/price_to_beat.hpp"

namespace brelvix::app {

PilotOrderRead read_pilot_order_list(const core::Character& pilot) {
  auto client = core::esi_client_for_pilot(pilot);
  if (!client) return std::unexpected(client.error());
  auto answer = client->get_json(fmt::format("/characters/{}/orders", pilot.character_id));
  if (!answer) return std::unexpected(answer.error().display_text());
  // The client goes along with the answer so the caller can resolve item names through it.
  return PilotOrderList{std::move(*client), std::move(*answer)};
}

std::expected<OwnHubOrders, std::string> collect_own_hub_orders() {
  auto store = core::load_character_store();
  if (!store) return std::unexpected(std::string(CHARACTER_FILE_UNREADABLE));
  OwnHubOrders collected;
  collected.hub = market_hub_from_db(core::app_db_path());
  for (const core::Character& pilot : store->list()) {
    PilotOrderRead read = read_pilot_order_list(pilot);
    // A failed list is recorded twice, by id for callers that test a pilot and as a sentence for
    // display, and the loop goes on to the next pilot.
    if (!read) {
      collected.unchecked_pilots.insert(pilot.character_id);
      collected.unread_lists.push_back(fmt::format("Couldn't read {}'s orders: {}", pilot.name, read.error()));
      continue;
    }
    PilotOrderList* list = &*read;
    std::vector<domain::OwnOrder> orders = domain::read_own_orders(list->answer);
    std::vector<int64_t> type_ids;
    type_ids.reserve(orders.size());
    // Types are taken from the whole list, before the station filter below, so names are also
    // requested for orders elsewhere.
    for (const domain::OwnOrder& order : orders) type_ids.push_back(order.type_id);
    core::NameMap names = core::names_for_ids(list->client, type_ids);
    for (const domain::OwnOrder& order : orders) {
      if (order.location_id != collected.hub.station_id) continue;
      auto named = names.find(order.type_id);
      collected.orders.push_back({pilot.name, pilot.character_id, order,
                                  named == names.end() ? std::string(UNNAMED_ITEM) : named->second});
    }
  }
  std::unordered_set<int64_t> own_order_ids;
  std::vector<int64_t> item_types;
  for (const OwnHubOrder& kept : collected.orders) {
    own_order_ids.insert(kept.order.order_id);
    item_types.push_back(kept.order.type_id);
  }
  // Sorting comes first because unique drops only neighbouring duplicates: 35, 34, 35 becomes 34,
  // 35, and each type is requested once.
  std::ranges::sort(item_types);
  item_types.erase(std::ranges::unique(item_types).begin(), item_types.end());
  // With no orders at the hub, no book is fetched and the competition stays empty.
  if (!item_types.empty()) collected.competition = fetch_order_books(collected.hub, item_types, own_order_ids);
  return collected;
}

OrderStanding judge_own_order(const domain::OwnOrder& order,
                              const std::unordered_map<int64_t, domain::BestPrices>& competition) {
  auto prices = competition.find(order.type_id);
  // A missing type gives checked false, so a failed fetch isn't mistaken for a leading order. An
  // entry with both prices at 0 still counts as checked.
  if (prices == competition.end()) return {};
  return {true, domain::price_to_beat(order.is_buy_order, order.price, prices->second.best_buy,
                                      prices->second.best_sell)};
}

}  // namespace brelvix::app
