// The pieces the money screens (fleet overview, Finances, the Wallet tab, PLEX invest and
// Mining) lay out alike: key figures, the good-or-bad class of an amount, the Sync now line,
// the pilots as the finance figures take them and the net-worth chart drawn once a series.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/screens/pilot_summaries.hpp"
#include "domain/finance/finance_flows.hpp"

namespace brelvix::app {

// "bad" below 0, "good" otherwise (0 included).
std::string_view good_or_bad(double amount);

// One `kpi` block: the caption, the value in a `big` div (with `value_class` beside "big"
// when given) and the muted line when given. Caption and line are markup as they stand.
std::string key_figure(std::string_view caption, std::string_view value_html, std::string_view value_class = {},
                       std::string_view line_html = {});

// Key figures in their `kpis` row.
std::string key_figures(std::initializer_list<std::string> blocks);

// "{lead}" and the Sync now button posting to `action`, in one muted line.
std::string sync_now_line(std::string_view lead, std::string_view action);

// The pilots as (name, character id, account), in the order given.
std::vector<domain::PilotRef> pilot_refs(const std::vector<PilotSummary>& pilots);

// An archived figure of the pilot's worth row (`value`, compact). A pilot not archived yet is
// worth 0 until its first sync; one that must sign in again won't be synced, so its unarchived
// figure is "-" rather than a 0 nobody read.
std::string archived_worth_figure(const domain::PilotWorthRow& row, bool needs_relogin, double value);

// What a window of the flows shows; zeros for a window the flows lack.
domain::EarnedFigures window_figures(const domain::FinanceFlows& flows, std::string_view label);

// Today's UTC date, YYYY-MM-DD, from the clock.
std::string utc_today();

// A panel's body for data that couldn't be read: the escaped error in a `bad` paragraph.
std::string error_paragraph(std::string_view error);

using NetworthSeries = std::vector<std::pair<std::string, double>>;

// A chart of the net-worth series, drawn again only when the series changed: the one part of
// the money screens that grows with the archive's days, which every render would otherwise
// draw alike until the archive changes. Safe to share between threads.
class NetworthChart {
 public:
  explicit NetworthChart(std::function<std::string(const NetworthSeries&)> draw) : draw_(std::move(draw)) {}
  std::string operator()(const NetworthSeries& series);

 private:
  std::function<std::string(const NetworthSeries&)> draw_;
  std::mutex mutex_;
  std::optional<NetworthSeries> drawn_for_;
  std::string html_;
};

}  // namespace brelvix::app
