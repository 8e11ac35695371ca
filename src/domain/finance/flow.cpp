/*
 * Keeps the running sums of a flow and derives the displayed figures from them. Amounts come in by
 * bucket, either as an enumerator or by name, and end up in the same adding function. The windows
 * are computed once from today's date and then passed back in with each amount, which is added to
 * those that reach back to its day. Days are compared as text throughout, so they need the
 * zero-padded YYYY-MM-DD form.
 */
#include "domain/finance/flow.hpp"

#include "domain/finance/day_text.hpp"

namespace brelvix::domain {
namespace {

struct NamedBucket {
  std::string_view name;
  FlowBucket bucket;
};

// A bucket missing from this table can't be reached by name, and amounts added under that name
// would be dropped silently.
constexpr NamedBucket BUCKET_NAMES[] = {
    {"missions", FlowBucket::missions},
    {"trading_gross", FlowBucket::trading_gross},
    {"tax_paid", FlowBucket::tax_paid},
    {"broker_paid", FlowBucket::broker_paid},
    {"broker_matched", FlowBucket::broker_matched},
    {"other_income", FlowBucket::other_income},
    {"spending", FlowBucket::spending},
    {"industry", FlowBucket::industry},
};

// Returns a reference into `flow`, so the caller's addition changes the flow itself.
double& bucket_of(Flow& flow, FlowBucket bucket) {
  switch (bucket) {
    case FlowBucket::missions: return flow.missions;
    case FlowBucket::trading_gross: return flow.trading_gross;
    case FlowBucket::tax_paid: return flow.tax_paid;
    case FlowBucket::broker_paid: return flow.broker_paid;
    case FlowBucket::broker_matched: return flow.broker_matched;
    case FlowBucket::other_income: return flow.other_income;
    case FlowBucket::spending: return flow.spending;
    case FlowBucket::industry: return flow.industry;
  }
  return flow.other_income;  // unreachable: every enumerator is handled above
}

}  // namespace

EarnedFigures earned_figures(const Flow& flow) {
  EarnedFigures figures;
  figures.missions = flow.missions;
  figures.trading = flow.trading_gross - (flow.tax_paid + flow.broker_matched);
  figures.industry = flow.industry;
  // Matched fees were taken off trading above and come back here, so the net carries only fees
  // really paid. With gross 300, tax 20, matched 13 and paid 15, trading is 267 and open fees are
  // -2: together 265, or 300 - 20 - 15.
  figures.open_fees = flow.broker_matched - flow.broker_paid;
  figures.other = flow.other_income;
  figures.spending = flow.spending;
  figures.net = figures.missions + figures.trading + figures.industry + figures.open_fees + figures.other +
                figures.spending;
  return figures;
}

std::optional<FlowBucket> flow_bucket_named(std::string_view name) {
  for (const NamedBucket& entry : BUCKET_NAMES) {
    if (entry.name == name) return entry.bucket;
  }
  return std::nullopt;
}

void flow_add(Flow& flow, FlowBucket bucket, double amount) { bucket_of(flow, bucket) += amount; }

void flow_add(Flow& flow, std::string_view bucket, double amount) {
  if (auto known = flow_bucket_named(bucket)) flow_add(flow, *known, amount);
}

std::expected<std::array<FlowWindow, 4>, std::string> finance_windows(std::string_view today) {
  // Today is itself one of the seven days, hence -6: for 2026-08-18 the week starts on 2026-08-12
  // and the 30 days on 2026-07-20. This call also checks `today`, which is stored below as given.
  auto week = finance_parse_date(today, -6);
  if (!week) return std::unexpected(week.error());
  auto month = finance_parse_date(today, -29);
  if (!month) return std::unexpected(month.error());
  // "0000" sorts before every written day, so All time has no lower bound.
  return std::array<FlowWindow, 4>{{{std::string(WINDOW_TODAY), std::string(today)},
                                    {std::string(WINDOW_7_DAYS), *week},
                                    {std::string(WINDOW_30_DAYS), *month},
                                    {std::string(WINDOW_ALL_TIME), "0000"}}};
}

void finance_window_bucket(WindowFlows& window_flows, PilotFlows& pilot_flows,
                           const std::array<FlowWindow, 4>& windows, std::string_view month_start,
                           std::string_view day, int64_t character_id, FlowBucket bucket,
                           double amount) {
  for (const FlowWindow& window : windows) {
    // The windows overlap, so there is no stop at the first match: an amount of today goes into
    // all four.
    if (window.start <= day) flow_add(window_flows[window.label], bucket, amount);
  }
  if (day < month_start) return;
  flow_add(pilot_flows[character_id], bucket, amount);
}

}  // namespace brelvix::domain
