/*
 * Builds the small HTML pieces the money screens share and adapts pilots and flows to the shapes
 * the finance figures take. The functions keep no state and return finished strings or values, so
 * screens can nest them freely, key figures inside their row for instance. The exception is the
 * net-worth chart, which remembers its last series and markup behind a mutex.
 */
#include "app/finance/money_html.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <fmt/format.h>

#include "base/format.hpp"

namespace brelvix::app {

std::string_view good_or_bad(double amount) { return amount < 0 ? "bad" : "good"; }

std::string key_figure(std::string_view caption, std::string_view value_html, std::string_view value_class,
                       std::string_view line_html) {
  std::string classes = value_class.empty() ? std::string("big") : fmt::format("big {}", value_class);
  std::string line = line_html.empty() ? std::string() : fmt::format(R"(<p class="muted small">{}</p>)", line_html);
  return fmt::format(R"(<div class="kpi"><h3>{}</h3><div class="{}">{}</div>{}</div>)", caption, classes, value_html,
                     line);
}

std::string key_figures(std::initializer_list<std::string> blocks) {
  std::string html = R"(<div class="kpis">)";
  for (const std::string& block : blocks) html += block;
  return html + "</div>";
}

// A div rather than a paragraph: a form can't stand inside a paragraph.
std::string sync_now_line(std::string_view lead, std::string_view action) {
  return fmt::format(
      R"(<div class="muted small">{}<form class="inline" method="post" action="{}"><button class="btn sm">Sync now</button></form></div>)",
      lead, action);
}

std::string archived_worth_figure(const domain::PilotWorthRow& row, bool needs_relogin, double value) {
  if (needs_relogin && !row.snapshot_date) return "-";
  return base::format_compact_number(value);
}

std::vector<domain::PilotRef> pilot_refs(const std::vector<PilotSummary>& pilots) {
  std::vector<domain::PilotRef> refs;
  refs.reserve(pilots.size());
  for (const PilotSummary& pilot : pilots) refs.push_back({pilot.name, pilot.character_id, pilot.account});
  return refs;
}

// The lookup goes by the label's text, and a missing window is worked out from an empty Flow, so
// callers need no separate case for it.
domain::EarnedFigures window_figures(const domain::FinanceFlows& flows, std::string_view label) {
  auto window = flows.window_flows.find(label);
  return domain::earned_figures(window == flows.window_flows.end() ? domain::Flow{} : window->second);
}

std::string utc_today() { return base::format_ymd_date(base::unix_now()); }

std::string error_paragraph(std::string_view error) {
  return fmt::format(R"(<p class="bad">{}</p>)", base::escape_html(error));
}

std::string NetworthChart::operator()(const NetworthSeries& series) {
  // Bit for bit, so that 0 and -0 or two NaNs are never taken for the same figure.
  auto same_point = [](const auto& a, const auto& b) {
    return a.first == b.first && std::bit_cast<uint64_t>(a.second) == std::bit_cast<uint64_t>(b.second);
  };
  // Held while drawing too, so a second caller with the same series waits and then reuses the
  // markup. The draw function must not call the same chart, since the mutex is not recursive.
  std::scoped_lock lock(mutex_);
  // An unset `drawn_for_` means nothing was drawn yet, which differs from a chart drawn for an
  // empty series.
  if (!drawn_for_ || !std::ranges::equal(*drawn_for_, series, same_point)) {
    // Drawn before the series is noted: if drawing throws, the old series and its markup still
    // belong together.
    html_ = draw_(series);
    drawn_for_ = series;
  }
  return html_;
}

}  // namespace brelvix::app
