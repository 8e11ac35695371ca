// A wallet or mining page on arbitrary bytes, read the streamed way (simdjson, each element
// into its row) and the joined way (nlohmann's reading of the body, then the same reader): the
// journal, transaction, order, asset and mining readers must give the same rows field by
// field, and the sync's arithmetic over them (the transaction pages, the worth, the ledger and
// its days) must hold up. The wallet and PLEX-history readers see the joined body.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "domain/finance/mining_ledger.hpp"
#include "domain/finance/wallet_entries.hpp"

using namespace brelvix;

namespace {

template <class Value>
std::string shown(const std::optional<Value>& value) {
  return value ? fmt::format("{}", *value) : std::string("none");
}

// A double with its sign, so that -0 and +0 differ.
std::string number(double value) { return fmt::format("{}{}", std::signbit(value) ? "-" : "+", std::fabs(value)); }
std::string number(const std::optional<double>& value) { return value ? number(*value) : std::string("none"); }

std::string describe(const domain::JournalEntry& e) {
  return fmt::format("{} {:?} {:?} {} {} {} {} {:?}", e.id, e.date, e.ref_type, number(e.amount), number(e.balance),
                     shown(e.first_party_id), shown(e.second_party_id), e.description);
}
std::string describe(const domain::WalletTransaction& t) {
  return fmt::format("{} {:?} {} {} {} {} {} {} {}", shown(t.transaction_id), t.date, t.type_id, t.quantity,
                     number(t.unit_price), t.is_buy, shown(t.location_id), shown(t.client_id), t.is_personal);
}
std::string describe(const domain::NetworthOrder& o) {
  return fmt::format("{} {} {} {}", o.is_buy_order, number(o.escrow), number(o.price), number(o.volume_remain));
}
std::string describe(const domain::NetworthAsset& a) {
  return fmt::format("{} {} {}", a.type_id, number(a.quantity), a.is_blueprint_copy);
}
std::string describe(const domain::MiningEntry& m) {
  return fmt::format("{:?} {} {} {}", m.date, m.type_id, m.solar_system_id, m.quantity);
}

core::EsiListReader& list_reader() {
  static core::EsiListReader reader;
  return reader;
}

// Both readings of the body's elements as rows; they must agree.
template <class Row>
std::vector<Row> both_readings(std::string_view body, const nlohmann::json& joined,
                               std::optional<Row> (*stream_reader)(const simdjson::dom::element&),
                               std::optional<Row> (*json_reader)(const nlohmann::json&)) {
  std::vector<Row> streamed;
  bool list = core::read_esi_page_rows<Row>(list_reader(), body, stream_reader, streamed);
  if (list != joined.is_array()) std::abort();
  std::vector<Row> read;
  if (joined.is_array()) {
    for (const nlohmann::json& element : joined) {
      if (std::optional<Row> row = json_reader(element)) read.push_back(std::move(*row));
    }
  }
  if (streamed.size() != read.size()) std::abort();
  for (size_t i = 0; i < read.size(); ++i) {
    if (describe(streamed[i]) != describe(read[i])) std::abort();
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  nlohmann::json joined = core::esi_body_json(body);

  auto journal = both_readings<domain::JournalEntry>(body, joined, domain::read_journal_entry,
                                                     domain::read_journal_entry);
  // Every element is an entry: the page's count is its element count.
  if (joined.is_array() && journal.size() != joined.size()) std::abort();

  auto transactions = both_readings<domain::WalletTransaction>(body, joined, domain::read_wallet_transaction,
                                                               domain::read_wallet_transaction);
  domain::TransactionCollector collector;
  std::optional<int64_t> from_id = collector.take_page(transactions);
  if (from_id && transactions.size() < domain::TransactionCollector::FULL_PAGE) std::abort();
  if (collector.take_page(transactions)) std::abort();  // the same page again brings nothing new

  auto orders = both_readings<domain::NetworthOrder>(body, joined, domain::read_networth_order,
                                                     domain::read_networth_order);
  (void)domain::order_totals(orders);
  auto assets = both_readings<domain::NetworthAsset>(body, joined, domain::read_networth_asset,
                                                     domain::read_networth_asset);
  std::unordered_map<int64_t, double> values;
  for (int64_t type : domain::asset_value_types(assets)) {
    if (type <= 0) std::abort();
    values[type] = 1;
  }
  (void)domain::asset_value(assets, values);
  (void)domain::wallet_balance(joined);

  if (joined.is_array()) {
    for (const nlohmann::json& element : joined) {
      std::optional<domain::ArchivedMarketDay> day = domain::read_market_history_day(element);
      if (day && !(day->average > 0)) std::abort();
    }
  }

  auto mined = both_readings<domain::MiningEntry>(body, joined, domain::read_mining_entry, domain::read_mining_entry);
  domain::LedgerMap fresh = domain::mining_normalize_entries(mined);
  for (const domain::LedgerIncrease& increase : domain::mining_ledger_increases({}, fresh)) {
    if (increase.growth <= 0) std::abort();
  }
  for (const domain::MiningEntry& entry : mined) {
    for (int days : {-29, -6, 0, 30}) (void)domain::parse_mining_date(entry.date, days);
  }
  return 0;
}
