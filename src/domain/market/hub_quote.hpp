// One item quoted at one trade hub for the Market hubs page: the station's lowest sell and
// highest buy from the region's order list, and the region's history over the last N days up to
// its latest day; and the spread between the cheapest hub to buy at and the best hub to sell
// into. Every reader here is lenient: a missing or mistyped field takes its default and no
// element is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct HubOrderRow {
  double price = 0;
  int64_t location_id = 0;
  bool is_buy_order = false;
  friend bool operator==(const HubOrderRow&, const HubOrderRow&) = default;
};

struct HubHistoryDay {
  std::string date;  // "YYYY-MM-DD"; empty when missing
  double average = 0;
  double volume = 0;
  std::optional<double> lowest;
  std::optional<double> highest;
  friend bool operator==(const HubHistoryDay&, const HubHistoryDay&) = default;
};

struct HubQuote {
  std::string name;  // the hub's short name
  int64_t station_id = 0;
  std::optional<double> sell;  // lowest sell at the station
  std::optional<double> buy;  // highest buy at the station
  std::vector<HubHistoryDay> history;  // the window's days, in the answer's order
  double daily_volume = 0;  // units traded in the window ÷ its length in days
  friend bool operator==(const HubQuote&, const HubQuote&) = default;
};

HubOrderRow read_hub_order_row(const nlohmann::json& element);
HubHistoryDay read_history_row_for_hub(const nlohmann::json& element);

// Every element of an array body; a body that is not an array gives none.
std::vector<HubOrderRow> read_hub_order_rows(const nlohmann::json& body);
std::vector<HubHistoryDay> read_hub_history_days(const nlohmann::json& body);

// The window is the `days` calendar days ending on the latest date the history holds,
// whatever today is; the daily volume divides by `days`, not by the days that traded.
HubQuote summarize_hub_quote(int64_t station_id, std::string name, std::span<const HubOrderRow> orders,
                             std::span<const HubHistoryDay> history, int32_t days);

// How far in percent the highest buy at one hub beats the lowest sell at another; none when
// either side is missing everywhere, both are at one station, or the lowest sell is 0. Ties:
// the earlier hub sells cheapest, the later buys best.
std::optional<double> pick_best_hubs(std::span<const HubQuote> quotes);

}  // namespace brelvix::domain
