// Where ISK came from and went: the eight buckets of a flow, the four time windows of the
// finances screen, and recording one amount into every window (and pilot) it belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::domain {

struct Flow {
  double missions = 0;        // rewards, time bonuses, bounties, ESS payouts
  double trading_gross = 0;   // sale proceeds minus matched cost, minus what industry earned
  double tax_paid = 0;        // positive when paid
  double broker_paid = 0;     // positive when paid
  double broker_matched = 0;  // what the matched trades would have cost in broker fees
  double other_income = 0;
  double spending = 0;        // kept negative
  double industry = 0;        // proceeds of built units minus their build cost
};

// What the screens show of a flow: trading net of its matched fees, the broker fees of orders
// not yet matched, and the net of it all.
struct EarnedFigures {
  double missions = 0;
  double trading = 0;    // gross minus sales tax and the matched broker fees
  double industry = 0;
  double open_fees = 0;  // matched minus paid broker fees: normally below 0
  double other = 0;
  double spending = 0;
  double net = 0;
};

EarnedFigures earned_figures(const Flow& flow);

enum class FlowBucket {
  missions,
  trading_gross,
  tax_paid,
  broker_paid,
  broker_matched,
  other_income,
  spending,
  industry
};

// The bucket of that exact name ("missions", "trading_gross", ...), or none.
std::optional<FlowBucket> flow_bucket_named(std::string_view name);

void flow_add(Flow& flow, FlowBucket bucket, double amount);
// An unknown bucket name changes nothing.
void flow_add(Flow& flow, std::string_view bucket, double amount);

inline constexpr std::string_view WINDOW_TODAY = "Today";
inline constexpr std::string_view WINDOW_7_DAYS = "7 days";
inline constexpr std::string_view WINDOW_30_DAYS = "30 days";
inline constexpr std::string_view WINDOW_ALL_TIME = "All time";

struct FlowWindow {
  std::string label;
  std::string start;  // first day that counts, YYYY-MM-DD; no upper bound
};

// Today, 7 days, 30 days and All time, in that order. Fails (naming "year", "month" or "day")
// when `today` is not a YYYY-MM-DD date.
std::expected<std::array<FlowWindow, 4>, std::string> finance_windows(std::string_view today);

using WindowFlows = std::map<std::string, Flow, std::less<>>;
using PilotFlows = std::map<int64_t, Flow>;

// Adds `amount` to `bucket` of every window whose start is on or before `day`, and, when `day`
// is not before `month_start`, to the pilot's flow (created on first use).
void finance_window_bucket(WindowFlows& window_flows, PilotFlows& pilot_flows,
                           const std::array<FlowWindow, 4>& windows, std::string_view month_start,
                           std::string_view day, int64_t character_id, FlowBucket bucket,
                           double amount);

}  // namespace brelvix::domain
