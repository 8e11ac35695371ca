/*
 * Reads market orders and daily history from JSON, condenses them into one quote per hub, and
 * compares the quotes to find the best spread between two hubs. Malformed fields become defaults
 * during reading, so the later steps work on plain rows and need no JSON checks.
 */
#include "domain/market/hub_quote.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"
#include "domain/market/market_history.hpp"
#include "domain/market/market_numbers.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

template <class Row, class Read>
std::vector<Row> read_each(const json& body, Read read) {
  std::vector<Row> rows;
  if (!body.is_array()) return rows;
  rows.reserve(body.size());
  for (const json& element : body) rows.push_back(read(element));
  return rows;
}

}  // namespace

HubOrderRow read_hub_order_row(const json& element) {
  const json* buy = json_member(element, "is_buy_order");
  // The type is checked before get<bool>, which throws on other JSON types; a missing flag, or a 1
  // in its place, therefore reads as a sell order.
  return {json_number(element, "price").value_or(0), json_i64(element, "location_id"),
          buy && buy->is_boolean() && buy->get<bool>()};
}

HubHistoryDay read_history_row_for_hub(const json& element) {
  const std::string* date = json_text(element, "date");
  // Average and volume fall back to 0, but lowest and highest stay empty, so a missing extreme can
  // be told from a real 0.
  return {date ? *date : std::string(), json_number(element, "average").value_or(0),
          json_number(element, "volume").value_or(0), json_number(element, "lowest"), json_number(element, "highest")};
}

std::vector<HubOrderRow> read_hub_order_rows(const json& body) {
  return read_each<HubOrderRow>(body, read_hub_order_row);
}

std::vector<HubHistoryDay> read_hub_history_days(const json& body) {
  return read_each<HubHistoryDay>(body, read_history_row_for_hub);
}

HubQuote summarize_hub_quote(int64_t station_id, std::string name, std::span<const HubOrderRow> orders,
                             std::span<const HubHistoryDay> history, int32_t days) {
  HubQuote quote{std::move(name), station_id, std::nullopt, std::nullopt, {}, 0};
  for (const HubOrderRow& order : orders) {
    if (order.location_id != station_id) continue;
    // Binds to the side this order competes for, so one assignment below serves both: sells of 10
    // and 9 leave 9, buys of 5 and 6 leave 6.
    std::optional<double>& side = order.is_buy_order ? quote.buy : quote.sell;
    if (!side || (order.is_buy_order ? total_order_less(*side, order.price) : total_order_less(order.price, *side))) {
      side = order.price;
    }
  }

  std::string latest;
  for (const HubHistoryDay& day : history) latest = std::max(latest, day.date);
  // Zero-padded dates compare in calendar order as plain bytes; a latest date that doesn't
  // parse comes back unchanged, so the window is empty.
  const std::string end = date_days_before(latest, -1);
  // The end is exclusive, one day past the latest. With the latest day the 10th and `days` 7, the
  // end is the 11th and the start the 4th, so the 4th to the 10th count.
  const std::string start = date_days_before(end, days);
  double volume = 0;
  for (const HubHistoryDay& day : history) {
    if (day.date < start || !(day.date < end)) continue;
    quote.history.push_back(day);
    volume += day.volume;
  }
  // Also guards the division: a `days` of 0 makes the window empty. 700 units over 7 days give
  // 100, even if only two days traded.
  if (!quote.history.empty()) quote.daily_volume = volume / days;
  return quote;
}

std::optional<double> pick_best_hubs(std::span<const HubQuote> quotes) {
  const HubQuote* cheapest = nullptr;
  const HubQuote* best_buyer = nullptr;
  for (const HubQuote& quote : quotes) {
    if (quote.sell && (!cheapest || total_order_less(*quote.sell, *cheapest->sell))) cheapest = &quote;
    // The negated comparison lets an equal later quote replace the earlier one, while the sell
    // test above needs a strictly lower price.
    if (quote.buy && (!best_buyer || !total_order_less(*quote.buy, *best_buyer->buy))) best_buyer = &quote;
  }
  // When one station wins both sides, no runner-up pair is tried. The zero test prevents a
  // division by zero, as a missing price is read as 0.
  if (!cheapest || !best_buyer || cheapest->station_id == best_buyer->station_id || *cheapest->sell == 0) {
    return std::nullopt;
  }
  // A sell of 80 and a buy of 100 give 25; a buy of 60 gives -25, so the result can be negative.
  return (*best_buyer->buy - *cheapest->sell) / *cheapest->sell * 100;
}

}  // namespace brelvix::domain
