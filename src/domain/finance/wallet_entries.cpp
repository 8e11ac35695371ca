/*
 * Turns single JSON elements into plain records and adds those records up. One template per record
 * holds the key-by-key reading for the types that come from either JSON library, and thin
 * overloads run it, so both give the same defaults. Transactions then pass page by page through
 * the collector, which drops repeats and works out where the next page starts. Orders are totalled
 * directly, while assets take two steps: first the list of types that need a price, then the sum
 * once values per type are at hand.
 */
#include "domain/finance/wallet_entries.hpp"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "domain/json_access.hpp"

namespace brelvix::domain {

using nlohmann::json;

namespace {

// Every member met is assigned, a mistyped one its default, so of a key named twice the last
// counts whichever JSON reader met it.
template <class Value>
JournalEntry journal_entry(const Value& element) {
  using Access = JsonAccess<Value>;
  JournalEntry entry;
  // An element that is no object meets no key, so the entry keeps its defaults; the result of the
  // walk is not looked at.
  Access::each_member(element, [&entry](std::string_view key, const Value& value) {
    if (key == "id") {
      entry.id = Access::integer(value).value_or(0);
    } else if (key == "date") {
      entry.date = Access::text(value).value_or("");
    } else if (key == "ref_type") {
      entry.ref_type = Access::text(value).value_or("");
    } else if (key == "amount") {
      entry.amount = Access::number(value).value_or(0);
    } else if (key == "balance") {
      // Left empty rather than 0 when it is not a number, so an unknown balance can be told from
      // an empty wallet.
      entry.balance = Access::number(value);
    } else if (key == "first_party_id") {
      entry.first_party_id = Access::integer(value);
    } else if (key == "second_party_id") {
      entry.second_party_id = Access::integer(value);
    } else if (key == "description") {
      entry.description = Access::text(value).value_or("");
    }
  });
  return entry;
}

template <class Value>
WalletTransaction wallet_transaction(const Value& element) {
  using Access = JsonAccess<Value>;
  WalletTransaction transaction;
  Access::each_member(element, [&transaction](std::string_view key, const Value& value) {
    if (key == "transaction_id") {
      // Read without a fallback, since the collector skips a transaction that has no id; a 0 here
      // would pass as a real one.
      transaction.transaction_id = Access::integer(value);
    } else if (key == "date") {
      transaction.date = Access::text(value).value_or("");
    } else if (key == "type_id") {
      transaction.type_id = Access::integer(value).value_or(0);
    } else if (key == "quantity") {
      transaction.quantity = Access::integer(value).value_or(0);
    } else if (key == "unit_price") {
      transaction.unit_price = Access::number(value).value_or(0);
    } else if (key == "is_buy") {
      // An empty optional does not equal true, so a value that is no boolean reads as a sale.
      transaction.is_buy = Access::boolean(value) == true;
    } else if (key == "location_id") {
      transaction.location_id = Access::integer(value);
    } else if (key == "client_id") {
      transaction.client_id = Access::integer(value);
    } else if (key == "is_personal") {
      // Compared the other way round from is_buy: an empty optional differs from false, so a
      // mistyped value leaves the transaction personal.
      transaction.is_personal = Access::boolean(value) != false;
    }
  });
  return transaction;
}

template <class Value>
std::optional<NetworthOrder> networth_order(const Value& element) {
  using Access = JsonAccess<Value>;
  NetworthOrder order;
  // Tells whether the element was an object; an object with none of these keys still counts, as an
  // order worth 0.
  bool object = Access::each_member(element, [&order](std::string_view key, const Value& value) {
    if (key == "is_buy_order") {
      order.is_buy_order = Access::boolean(value) == true;
    } else if (key == "is_corporation") {
      order.is_corporation = Access::boolean(value) == true;
    } else if (key == "escrow") {
      order.escrow = Access::number(value).value_or(0);
    } else if (key == "price") {
      order.price = Access::number(value).value_or(0);
    } else if (key == "volume_remain") {
      order.volume_remain = Access::number(value).value_or(0);
    }
  });
  if (!object) return std::nullopt;
  return order;
}

template <class Value>
std::optional<NetworthAsset> networth_asset(const Value& element) {
  using Access = JsonAccess<Value>;
  NetworthAsset asset;
  bool object = Access::each_member(element, [&asset](std::string_view key, const Value& value) {
    if (key == "item_id") {
      asset.item_id = Access::integer(value).value_or(0);
    } else if (key == "type_id") {
      asset.type_id = Access::integer(value).value_or(0);
    } else if (key == "quantity") {
      asset.quantity = Access::number(value).value_or(0);
    } else if (key == "is_blueprint_copy") {
      asset.is_blueprint_copy = Access::boolean(value) == true;
    }
  });
  if (!object) return std::nullopt;
  return asset;
}

}  // namespace

std::optional<JournalEntry> read_journal_entry(const json& element) { return journal_entry(element); }
std::optional<JournalEntry> read_journal_entry(const simdjson::dom::element& element) {
  return journal_entry(element);
}

std::optional<WalletTransaction> read_wallet_transaction(const json& element) { return wallet_transaction(element); }
std::optional<WalletTransaction> read_wallet_transaction(const simdjson::dom::element& element) {
  return wallet_transaction(element);
}

std::optional<NetworthOrder> read_networth_order(const json& element) { return networth_order(element); }
std::optional<NetworthOrder> read_networth_order(const simdjson::dom::element& element) {
  return networth_order(element);
}

std::optional<NetworthAsset> read_networth_asset(const json& element) { return networth_asset(element); }
std::optional<NetworthAsset> read_networth_asset(const simdjson::dom::element& element) {
  return networth_asset(element);
}

std::optional<int64_t> TransactionCollector::take_page(std::span<WalletTransaction> page) {
  std::optional<int64_t> oldest;
  for (WalletTransaction& transaction : page) {
    // The insert both tests and records the id, so a repeat is skipped within one page as well as
    // across pages.
    if (!transaction.transaction_id || !ids_.insert(*transaction.transaction_id).second) continue;
    // The lowest new id, wherever it stands in the page; repeats do not lower it.
    oldest = std::min(oldest.value_or(*transaction.transaction_id), *transaction.transaction_id);
    collected_.push_back(std::move(transaction));
  }
  // A page that brought nothing new would only be asked for again.
  if (!oldest || page.size() < FULL_PAGE) return std::nullopt;
  // Subtracting 1 from the smallest value would overflow, and no id lies below it anyway.
  if (*oldest == std::numeric_limits<int64_t>::min()) return std::nullopt;
  // One below the oldest, so the next page does not start with it again: an oldest new id of 7001
  // asks from 7000.
  return *oldest - 1;
}

OrderTotals order_totals(std::span<const NetworthOrder> orders) {
  OrderTotals totals;
  for (const NetworthOrder& order : orders) {
    if (order.is_corporation) continue;
    if (order.is_buy_order) {
      totals.buy_escrow += order.escrow;
    } else {
      // A sell order at 2.5 with 400 units left adds 1000; a buy order with 300 in escrow adds 300
      // whatever its price.
      totals.sell_orders += order.price * order.volume_remain;
    }
  }
  return totals;
}

std::vector<int64_t> asset_value_types(std::span<const NetworthAsset> assets) {
  std::vector<int64_t> types;
  for (const NetworthAsset& asset : assets) {
    if (!asset.is_blueprint_copy && asset.type_id > 0) types.push_back(asset.type_id);
  }
  // The erase below drops only neighbouring repeats, hence the sort first: 35, 34, 35 becomes 34,
  // 35, 35 and then 34, 35.
  std::ranges::sort(types);
  types.erase(std::unique(types.begin(), types.end()), types.end());
  return types;
}

double asset_value(std::span<const NetworthAsset> assets, const std::unordered_map<int64_t, double>& values) {
  double total = 0;
  for (const NetworthAsset& asset : assets) {
    if (asset.is_blueprint_copy) continue;
    auto value = values.find(asset.type_id);
    if (value != values.end()) total += asset.quantity * value->second;
  }
  return total;
}

double wallet_balance(const json& body) { return json_number(&body).value_or(0); }

std::optional<ArchivedMarketDay> read_market_history_day(const json& element) {
  using Access = JsonAccess<json>;
  ArchivedMarketDay day;
  std::optional<double> average;
  Access::each_member(element, [&](std::string_view key, const json& value) {
    if (key == "date") {
      day.date = Access::text(value).value_or("");
    } else if (key == "average") {
      average = Access::number(value);
    } else if (key == "highest") {
      day.highest = Access::number(value);
    } else if (key == "lowest") {
      day.lowest = Access::number(value);
    } else if (key == "volume") {
      day.volume = Access::integer(value).value_or(0);
    } else if (key == "order_count") {
      day.order_count = Access::integer(value).value_or(0);
    }
  });
  // Written as a negation so that a NaN, which compares false with 0, is turned down too.
  if (!average || !(*average > 0)) return std::nullopt;
  day.average = *average;
  return day;
}

}  // namespace brelvix::domain
