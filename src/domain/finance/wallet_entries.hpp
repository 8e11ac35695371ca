// What the finance sync reads of a pilot's ESI answers: wallet journal entries, personal market
// transactions, open orders, assets, the wallet balance and PLEX's daily history. Each list
// element is read on its own, from nlohmann's JSON or from a simdjson element of a streamed
// page alike; a missing or mistyped value reads as its default.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace simdjson::dom {
class element;
}

namespace brelvix::domain {

struct JournalEntry {
  int64_t id = 0;
  std::string date;  // as ESI sent it
  std::string ref_type;
  double amount = 0;
  std::optional<double> balance;
  std::optional<int64_t> first_party_id;
  std::optional<int64_t> second_party_id;
  std::string description;
};

// Every element is an entry, one that is no object an entry of defaults.
std::optional<JournalEntry> read_journal_entry(const nlohmann::json& element);
std::optional<JournalEntry> read_journal_entry(const simdjson::dom::element& element);

struct WalletTransaction {
  std::optional<int64_t> transaction_id;  // none when ESI's is not an integer
  std::string date;
  int64_t type_id = 0;
  int64_t quantity = 0;
  double unit_price = 0;
  bool is_buy = false;
  std::optional<int64_t> location_id;
  std::optional<int64_t> client_id;
  bool is_personal = true;  // false only when ESI says so
};

// Every element is a transaction, so a page's count is its element count.
std::optional<WalletTransaction> read_wallet_transaction(const nlohmann::json& element);
std::optional<WalletTransaction> read_wallet_transaction(const simdjson::dom::element& element);

// ESI lists a pilot's transactions newest first, at most a page at a time, and older ones from
// `from_id` down. The collector keeps each transaction with an id once and says where the
// next page starts.
class TransactionCollector {
 public:
  inline static constexpr size_t FULL_PAGE = 2500;

  // Takes the page's transactions that were not collected yet; the `from_id` of the next page,
  // or none when the list is done (nothing new came, or the page was not full).
  std::optional<int64_t> take_page(std::span<WalletTransaction> page);

  // In the order they came, newest page first.
  std::vector<WalletTransaction> collected() && { return std::move(collected_); }

 private:
  std::vector<WalletTransaction> collected_;
  std::unordered_set<int64_t> ids_;
};

// An order or asset element that is no object is none: it adds nothing to the worth.
struct NetworthOrder {
  bool is_buy_order = false;
  bool is_corporation = false;  // placed for the pilot's corporation, with its money
  double escrow = 0;
  double price = 0;
  double volume_remain = 0;
};

std::optional<NetworthOrder> read_networth_order(const nlohmann::json& element);
std::optional<NetworthOrder> read_networth_order(const simdjson::dom::element& element);

struct NetworthAsset {
  int64_t item_id = 0;
  int64_t type_id = 0;
  double quantity = 0;
  bool is_blueprint_copy = false;
};

std::optional<NetworthAsset> read_networth_asset(const nlohmann::json& element);
std::optional<NetworthAsset> read_networth_asset(const simdjson::dom::element& element);

struct OrderTotals {
  double sell_orders = 0;  // price times units left of every order that is not a buy
  double buy_escrow = 0;
};

// Of the pilot's own orders only: a corporation order's escrow and goods are the corporation's.
OrderTotals order_totals(std::span<const NetworthOrder> orders);

// The types worth asking a price for: those above 0 of the assets that are not copies,
// ascending, each once.
std::vector<int64_t> asset_value_types(std::span<const NetworthAsset> assets);

// Units times the per-unit value of each asset that is not a copy; a type without a value
// counts 0.
double asset_value(std::span<const NetworthAsset> assets, const std::unordered_map<int64_t, double>& values);

// The body when it is a JSON number, else 0.
double wallet_balance(const nlohmann::json& body);

// One day of ESI market history as the `market_history` table keeps it (the market scans read
// days into the market library's `MarketHistoryDay`, a record of another shape).
struct ArchivedMarketDay {
  std::string date;
  double average = 0;
  std::optional<double> highest;
  std::optional<double> lowest;
  int64_t volume = 0;
  int64_t order_count = 0;
};

// None for a day without an average above 0: it has no price to advise on.
std::optional<ArchivedMarketDay> read_market_history_day(const nlohmann::json& element);

}  // namespace brelvix::domain
