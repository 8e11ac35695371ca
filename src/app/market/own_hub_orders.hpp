// The pilots' open orders at the home hub station and the competition they face: each
// pilot's order list read from ESI as that pilot, the items named, and the best buy and sell
// of the other traders at the station for every item involved, with the orders of all the
// pilots left out so that two of them never outbid each other. The My orders tab and the
// order alerts judge the same collection.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"
#include "core/pilots/character.hpp"
#include "domain/hubs.hpp"
#include "domain/market/order_book.hpp"
#include "domain/market/own_orders.hpp"

namespace brelvix::app {

inline constexpr std::string_view CHARACTER_FILE_UNREADABLE = "Couldn't open the character file.";
inline constexpr std::string_view UNNAMED_ITEM = "item";

// One pilot's order list and the client, signed in as the pilot, it came through.
struct PilotOrderList {
  core::EsiClient client;
  nlohmann::json answer;
};

// One pilot's order list, else why it couldn't be read: the login (one that must be signed in
// again among them) or ESI.
using PilotOrderRead = std::expected<PilotOrderList, std::string>;
PilotOrderRead read_pilot_order_list(const core::Character& pilot);

struct OwnHubOrder {
  std::string pilot_name;
  int64_t character_id = 0;
  domain::OwnOrder order;
  std::string item_name;  // UNNAMED_ITEM when no name was found
};

struct OwnHubOrders {
  domain::TradeHub hub;
  std::vector<OwnHubOrder> orders;  // pilots in the store's order, each list in ESI's order
  std::set<int64_t> unchecked_pilots;  // whose list wasn't read
  // "Couldn't read {pilot}'s orders: {why}" for each list that couldn't be read, in the store's order.
  std::vector<std::string> unread_lists;
  // The others' best prices by type; a type whose book couldn't be loaded is missing.
  std::unordered_map<int64_t, domain::BestPrices> competition;
};

// Fails only when the character store can't be read.
std::expected<OwnHubOrders, std::string> collect_own_hub_orders();

// How an order stands against the competition: unchecked when its type's book is missing,
// else beaten with the price to beat, or leading.
struct OrderStanding {
  bool checked = false;
  std::optional<double> price_to_beat;
};
OrderStanding judge_own_order(const domain::OwnOrder& order,
                              const std::unordered_map<int64_t, domain::BestPrices>& competition);

}  // namespace brelvix::app
