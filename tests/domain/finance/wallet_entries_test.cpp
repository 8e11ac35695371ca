/*
 * Checks how wallet, order, asset and market data is read from JSON and then added up. Most
 * readers run through expect_reads, which feeds the same text to two JSON libraries and compares
 * the result, flattened to one line by describe, with the expected line. Fields that are missing
 * or of the wrong type must fall back to a default instead of failing. The remaining tests cover
 * the paging of transactions, the net worth sums and the daily market prices.
 */
#include "domain/finance/wallet_entries.hpp"

#include <simdjson.h>

#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// Prints a missing value as "none", so that it can't be mistaken for a real 0 or an empty text in
// the expected lines.
template <class T>
std::string shown(const std::optional<T>& value) {
  return value ? fmt::format("{}", *value) : std::string("none");
}

// Taking an optional lets this accept a reader that returns the entry itself as well as one that
// returns an optional. The order of the fields here is the order in every expected line, so the
// two must change together.
std::string describe(const std::optional<JournalEntry>& e) {
  if (!e) return "none";
  return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", e->id, e->date, e->ref_type, e->amount, shown(e->balance),
                     shown(e->first_party_id), shown(e->second_party_id), e->description);
}

std::string describe(const std::optional<WalletTransaction>& t) {
  if (!t) return "none";
  return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}", shown(t->transaction_id), t->date, t->type_id, t->quantity,
                     t->unit_price, t->is_buy, shown(t->location_id), shown(t->client_id), t->is_personal);
}

std::string describe(const std::optional<NetworthOrder>& o) {
  if (!o) return "none";
  return fmt::format("{}|{}|{}|{}|{}", o->is_buy_order, o->is_corporation, o->escrow, o->price, o->volume_remain);
}

std::string describe(const std::optional<NetworthAsset>& a) {
  if (!a) return "none";
  return fmt::format("{}|{}|{}|{}", a->item_id, a->type_id, a->quantity, a->is_blueprint_copy);
}

struct ReadCase {
  const char* text;
  const char* want;
};

// Reads each case from nlohmann's JSON and from a simdjson element, which must agree.
template <class Read>
void expect_reads(const ReadCase* begin, const ReadCase* end, Read read) {
  // One parser serves all the cases. It owns the parsed document, and the next parse overwrites
  // it, so each element must be read before the loop goes on.
  simdjson::dom::parser parser;
  for (const ReadCase* c = begin; c != end; ++c) {
    EXPECT_EQ(describe(read(json::parse(c->text))), c->want) << c->text;
    simdjson::dom::element element;
    // A text that doesn't parse leaves no usable element, so the assertion returns from this
    // function and the later cases don't run.
    ASSERT_EQ(parser.parse(c->text, std::strlen(c->text)).get(element), simdjson::SUCCESS) << c->text;
    EXPECT_EQ(describe(read(element)), c->want) << c->text;
  }
}

TEST(WalletEntries, JournalEntriesReadEachFieldWithItsDefault) {
  // Wrong types give the default: 1.5 is no id, and "7" is no amount. 9223372036854775808 is one
  // above the largest int64_t and gives 0, while -9223372036854775808 just fits. Of a repeated key
  // the last one counts, even when it is unusable, so amount 3 followed by "x" reads as 0.
  // simdjson's own key lookup stops at the first match, so its reader can't rest on that alone. An
  // array gives an entry of defaults, not "none".
  const ReadCase kCases[] = {
      {R"({"id": 7, "date": "2026-08-18T10:00:00Z", "ref_type": "bounty_prizes", "amount": 1500.5, "balance": 9000,
          "first_party_id": 1000125, "second_party_id": 2112000001, "description": "CONCORD"})",
       "7|2026-08-18T10:00:00Z|bounty_prizes|1500.5|9000|1000125|2112000001|CONCORD"},
      // No balance is NULL, no description the empty text.
      {R"({"id": 8, "date": "2026-08-18", "ref_type": "market_escrow", "amount": -20})",
       "8|2026-08-18|market_escrow|-20|none|none|none|"},
      {R"({"id": 1.5, "date": 5, "amount": "7", "balance": "1", "first_party_id": 2.5, "description": null})",
       "0|||0|none|none|none|"},
      {R"({"id": 9223372036854775808, "second_party_id": -9223372036854775808})",
       "0|||0|none|none|-9223372036854775808|"},
      {R"({"id": 1, "id": 2, "amount": 3, "amount": "x"})", "2|||0|none|none|none|"},
      {R"([1, 2])", "0|||0|none|none|none|"},
  };
  // The generic lambda is needed because the reader is called with two element types, and the name
  // of a template or an overload set can't be passed as an argument by itself.
  expect_reads(std::begin(kCases), std::end(kCases), [](const auto& e) { return read_journal_entry(e); });
}

TEST(WalletEntries, TransactionsAreBuysOnlyWhenTrueAndPersonalUnlessFalse) {
  // The two flags lean opposite ways. Only a JSON true makes a buy, so 1 and "true" don't; only a
  // JSON false makes an entry not personal, so 0 or a missing field leaves it personal.
  const ReadCase kCases[] = {
      {R"({"transaction_id": 10001, "date": "2026-08-18T10:00:00Z", "type_id": 34, "quantity": 100, "unit_price": 5.5,
          "is_buy": true, "location_id": 60003760, "client_id": 2112000002, "is_personal": true, "journal_ref_id": 1})",
       "10001|2026-08-18T10:00:00Z|34|100|5.5|true|60003760|2112000002|true"},
      {R"({"transaction_id": 10002, "is_buy": 1, "is_personal": false})", "10002||0|0|0|false|none|none|false"},
      {R"({"transaction_id": 10003, "is_buy": "true", "is_personal": 0})", "10003||0|0|0|false|none|none|true"},
      {R"({"transaction_id": "10004", "quantity": 2.5})", "none||0|0|0|false|none|none|true"},
      {R"(17)", "none||0|0|0|false|none|none|true"},
  };
  expect_reads(std::begin(kCases), std::end(kCases), [](const auto& e) { return read_wallet_transaction(e); });
}

TEST(WalletEntries, OrdersAndAssetsReadTheirNumbersAndObjectsOnly) {
  // Unlike a transaction, an order that isn't an object gives no value at all. volume_remain may
  // be a fraction, so 2.5 is kept.
  const ReadCase kOrders[] = {
      {R"({"is_buy_order": true, "escrow": 500, "price": 9, "volume_remain": 4})", "true|false|500|9|4"},
      {R"({"price": 10, "volume_remain": 3})", "false|false|0|10|3"},
      {R"({"is_buy_order": "yes", "price": 2.5, "volume_remain": 2.5})", "false|false|0|2.5|2.5"},
      {R"({"is_corporation": true, "price": 10, "volume_remain": 3})", "false|true|0|10|3"},
      {R"({"is_corporation": "true", "price": 10, "volume_remain": 3})", "false|false|0|10|3"},
      {R"([true, 500])", "none"},
  };
  expect_reads(std::begin(kOrders), std::end(kOrders), [](const auto& e) { return read_networth_order(e); });
  // 36.0 is written as a fraction and so isn't accepted as an integer id, though its value is
  // whole.
  const ReadCase kAssets[] = {
      {R"({"type_id": 34, "quantity": 100, "item_id": 1, "location_flag": "Hangar"})", "1|34|100|false"},
      {R"({"type_id": 35, "quantity": 1, "is_blueprint_copy": true})", "0|35|1|true"},
      {R"({"type_id": 36.0, "quantity": "5", "is_blueprint_copy": 1})", "0|0|0|false"},
      {R"("asset")", "none"},
  };
  expect_reads(std::begin(kAssets), std::end(kAssets), [](const auto& e) { return read_networth_asset(e); });
}

// Ids run downwards with both ends included, so page_of(12500, 10001) holds 2500 entries.
std::vector<WalletTransaction> page_of(int64_t first_id, int64_t last_id) {
  std::vector<WalletTransaction> page;
  for (int64_t id = first_id; id >= last_id; --id) page.push_back({.transaction_id = id});
  return page;
}

// A page of 2500 entries counts as full and may have more behind it, so take_page returns the id
// to go on from. A shorter page, or one with nothing new, ends the list with nullopt.
TEST(TransactionCollector, AFullPageAsksForTheIdsBelowItsOldestNewOne) {
  TransactionCollector collector;
  std::vector<WalletTransaction> full = page_of(12500, 10001);
  ASSERT_EQ(full.size(), 2500u);
  EXPECT_EQ(collector.take_page(full), 10000);

  // A page that holds one id already taken and entries without an id still counts them all.
  std::vector<WalletTransaction> overlap = page_of(10001, 9000);
  while (overlap.size() < 2500) overlap.push_back({});
  // Ids 10001 to 9000 make 1002 entries, of which 10001 is already taken; 1498 entries without an
  // id fill the page. The oldest new id is 9000, so the next request starts at 8999.
  EXPECT_EQ(collector.take_page(overlap), 8999);

  std::vector<WalletTransaction> repeat = page_of(9100, 9000);
  repeat.resize(2500, WalletTransaction{.transaction_id = 9000});
  EXPECT_EQ(collector.take_page(repeat), std::nullopt) << "nothing new ends the list";

  std::vector<WalletTransaction> short_page = page_of(8999, 6501);
  ASSERT_EQ(short_page.size(), 2499u);
  EXPECT_EQ(collector.take_page(short_page), std::nullopt);

  std::vector<WalletTransaction> collected = std::move(collector).collected();
  // The second page adds only its 1001 new ids: neither the duplicate nor the entries without an
  // id are kept. The last page is kept in full although it ended the list.
  ASSERT_EQ(collected.size(), 2500u + 1001u + 2499u);
  EXPECT_EQ(collected.front().transaction_id, 12500);
  EXPECT_EQ(collected[2500].transaction_id, 10000);
  EXPECT_EQ(collected.back().transaction_id, 6501);
}

TEST(NetworthValues, OrdersSplitIntoEscrowAndSellsAndCopiesAreWorthNothing) {
  std::vector<NetworthOrder> orders = {{.is_buy_order = true, .escrow = 500, .price = 99, .volume_remain = 9},
                                       {.price = 10, .volume_remain = 3}};
  OrderTotals totals = order_totals(orders);
  // A buy order counts by its escrow alone; its price times volume, 99 * 9, plays no part.
  EXPECT_EQ(totals.buy_escrow, 500);
  EXPECT_EQ(totals.sell_orders, 30);
  orders.push_back({.is_buy_order = true, .is_corporation = true, .escrow = 500e6});
  orders.push_back({.is_corporation = true, .price = 1e6, .volume_remain = 40});
  EXPECT_EQ(order_totals(orders).buy_escrow, 500) << "a corporation buy order is the corporation's escrow";
  EXPECT_EQ(order_totals(orders).sell_orders, 30) << "a corporation sell order is the corporation's goods";

  std::vector<NetworthAsset> assets = {{.type_id = 36, .quantity = 2},
                                       {.type_id = 34, .quantity = 100},
                                       {.type_id = 35, .quantity = 1, .is_blueprint_copy = true},
                                       {.type_id = 34, .quantity = 1},
                                       {.type_id = 0, .quantity = 7},
                                       {.type_id = 11399, .quantity = 4}};
  // The types come back sorted and without repeats, leaving out type 0 and type 35, which is held
  // only as a copy.
  EXPECT_EQ(asset_value_types(assets), (std::vector<int64_t>{34, 36, 11399}));
  // Type 35 has a huge price on purpose, so that counting the copy would show at once. Type 11399
  // has none.
  std::unordered_map<int64_t, double> values = {{34, 5}, {35, 1e9}, {36, 0.5}};
  EXPECT_EQ(asset_value(assets, values), 101 * 5 + 2 * 0.5) << "the copy and the unpriced types add 0";
}

TEST(NetworthValues, TheWalletIsTheBodyWhenItIsANumber) {
  EXPECT_EQ(wallet_balance(json::parse("1000.5")), 1000.5);
  EXPECT_EQ(wallet_balance(json::parse("12")), 12);
  EXPECT_EQ(wallet_balance(json::parse(R"("1000.5")")), 0);
  EXPECT_EQ(wallet_balance(json::parse(R"({"balance": 5})")), 0);
}

TEST(ArchivedMarketDay, ADayWithoutAPriceAboveZeroIsNoDay) {
  struct Case {
    const char* text;
    std::optional<double> average;
  };
  const Case kCases[] = {
      {R"({"date": "2026-08-17", "average": 2500000, "highest": 2600000, "lowest": 2400000, "volume": 90,
          "order_count": 40})",
       2500000},
      {R"({"date": "2026-08-16", "highest": 2600000})", std::nullopt},
      {R"({"date": "2026-08-15", "average": 0})", std::nullopt},
      {R"({"date": "2026-08-14", "average": -3})", std::nullopt},
      {R"({"date": "2026-08-13", "average": "2500000"})", std::nullopt},
      {R"({"average": 7})", 7},
  };
  for (const Case& c : kCases) {
    std::optional<ArchivedMarketDay> day = read_market_history_day(json::parse(c.text));
    // This must be an assertion: the lines below read the day of the first and sixth cases without
    // checking that there is one.
    ASSERT_EQ(day.has_value(), c.average.has_value()) << c.text;
    if (day) {
      EXPECT_EQ(day->average, *c.average) << c.text;
    }
  }
  auto full = read_market_history_day(json::parse(kCases[0].text));
  EXPECT_EQ(full->date, "2026-08-17");
  EXPECT_EQ(full->highest, 2600000);
  EXPECT_EQ(full->lowest, 2400000);
  EXPECT_EQ(full->volume, 90);
  EXPECT_EQ(full->order_count, 40);
  auto bare = read_market_history_day(json::parse(kCases[5].text));
  EXPECT_EQ(bare->date, "");
  // A missing high stays unset, while a missing volume becomes 0.
  EXPECT_EQ(bare->highest, std::nullopt);
  EXPECT_EQ(bare->volume, 0);
}

}  // namespace
}  // namespace brelvix::domain
