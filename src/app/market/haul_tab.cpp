/*
 * Renders the hauling scan's slot into one HTML string: a status or error paragraph, a warning
 * when the home hub has changed, and the results panel. The entry point takes the slot's lock
 * before it reads anything, and the helpers work on references into the locked state. Status and
 * result are rendered independently, so a progress or failure text can stand above a finished
 * result. Names and messages are escaped on their way into the markup, while figures are only
 * formatted.
 */
#include "app/market/haul_tab.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/market/haul_scan.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/esi_client.hpp"

namespace brelvix::app {
namespace {

// The scan's bar, in percent: the same minimum return it applies.
constexpr double MIN_RETURN_PCT = domain::HAUL_MIN_RETURN * 100;

// A run under way wins over an error still in the slot, so a rescan shows its progress rather than
// the last failure. An idle slot without an error gives an empty string, which the caller can join
// on unconditionally.
std::string status_line(const HaulScanState& state) {
  if (state.running) return fmt::format("<p>{}</p>", base::escape_html(state.status));
  if (!state.error.empty()) {
    // Escaping comes last, so it also covers whatever sentence the inner call adds.
    return fmt::format(R"(<p class="bad">{}</p>)", base::escape_html(core::with_esi_down_sentence_of_now(state.error)));
  }
  return {};
}

// Builds ten cells, in the order of the ten headings in `result_body`; a column added here needs a
// heading there and a wider colspan in the empty row. `roi` is a fraction: 0.25 prints as 25%.
std::string haul_row(const HaulLine& line) {
  const domain::HaulRow& row = line.row;
  return fmt::format(
      R"(<tr><td>{}</td><td>{} <span class="muted small">{}j</span></td><td class="num">{}</td>)"
      R"(<td class="num">{} <span class="muted small">{}</span></td><td class="num">{:.0f}</td><td class="num">{}</td>)"
      R"(<td class="num">{}</td><td class="num">{}</td><td class="num"><b class="good">{}</b></td>)"
      R"(<td class="num">{:.0f}%</td></tr>)",
      base::escape_html(row.name), base::escape_html(line.source.name), line.route_jumps,
      base::format_compact_number(row.buy_price), base::format_compact_number(row.sell_price),
      row.list ? "list" : "sell to buy order", row.units, base::format_grouped_number(row.volume_m3, 0),
      base::format_compact_number(row.courier_per_unit), base::format_compact_number(row.profit_per_unit),
      base::format_compact_number(row.profit), row.roi * 100);
}

// Starts with a space because it follows a finished sentence in the summary. The reasons are
// joined first and escaped as one text.
std::string skipped_note(const std::vector<std::string>& skipped) {
  if (skipped.empty()) return {};
  return fmt::format(R"( <span class="warnc">Skipped: {}.</span>)",
                     base::escape_html(fmt::format("{}", fmt::join(skipped, ", "))));
}

std::string result_body(const HaulScan& scan) {
  // The total below covers just the rows shown, while the headline counts every line: with 400
  // lines, 150 rows are drawn and summed, and the headline says 400. Calling them the top ones
  // relies on the scan's most-profit-first order.
  const size_t shown = std::min(scan.lines.size(), MAX_HAUL_ROWS_SHOWN);
  std::string rows;
  double total = 0;
  for (size_t i = 0; i < shown; ++i) {
    rows += haul_row(scan.lines[i]);
    total += scan.lines[i].row.profit;
  }
  if (shown == 0) rows = R"(<tr><td colspan="10" class="muted">Nothing clears the bar right now.</td></tr>)";
  // The share and courier terms in the text are loaded at render time; the row figures come from
  // the scan.
  const domain::IndustrySettings settings = load_industry_settings();
  const std::string hub = base::escape_html(scan.hub.name);
  const std::string taken = base::format_utc_datetime(scan.taken_at);
  // The placeholders are numbered because the hub and the time each appear twice. The noun is
  // argument 13 although it is printed right after the count, so inserting an argument earlier in
  // the list shifts every later index.
  return fmt::format(
      "<section class=\"panel\"><header><h2>Hauling into {0}</h2><span class=\"sub\">buy at another hub, courier it, "
      "sell here</span></header>\n        <p class=\"summary\"><b>{1}</b> {13} {2:.0f}% after fees and courier, "
      "<b class=\"good\">{3}</b> if you did the top {4}. Checked {5}, scanned <span data-ago=\"{6}\">{6}</span>."
      "{7}\n        <span class=\"muted\">Buy price is the hub's 5th-percentile ask (a real quantity, not one cheap "
      "order). Sold here instantly to the best buy order, or listed just under the lowest ask but never above the "
      "30-day average, whichever pays more. Units: what the hub has listed, capped at your {8:.0f}% share of {0}'s "
      "daily volume. Courier {9} a high-sec jump per {10} m³ or {11} collateral (Industry settings). Ships use "
      "packaged volume. Prices move: check the book before you buy.</span></p>\n        <div class=\"scroll\"><table "
      "class=\"sortable\"><thead><tr><th>Item</th><th>Buy at</th><th class=\"num\">Buy</th><th class=\"num\">Sell "
      "here</th><th class=\"num\">Units</th><th class=\"num\">m³</th><th class=\"num\">Courier/unit</th><th "
      "class=\"num\">Profit/unit</th><th class=\"num\">Profit</th><th class=\"num\">ROI</th></tr></thead>\n        "
      "<tbody>{12}</tbody></table></div></section>",
      hub, scan.lines.size(), MIN_RETURN_PCT, base::format_compact_number(total), shown,
      base::format_count(static_cast<int64_t>(scan.priced_count), "item"), taken, skipped_note(scan.skipped),
      settings.share * 100, base::format_compact_number(settings.per_jump), base::format_grouped_number(settings.load_m3, 0),
      base::format_compact_number(settings.collateral_cap), rows,
      base::noun_for(static_cast<int64_t>(scan.lines.size()), "item clears", "items clear"));
}

}  // namespace

std::string render_haul_tab() {
  // Must live until the return: `result_body` reads the lines by reference, and a run ending
  // midway could otherwise replace them.
  LockedHaulScan slot = lock_haul_scan();
  const domain::TradeHub& current = market_hub_from_db(core::app_db_path());
  const HaulScanState& state = slot.state;
  std::string status = status_line(state);
  // The status still goes first here, so a first run shows its progress, or its failure, above the
  // placeholder.
  if (!state.result) {
    return status +
           "<section class=\"panel\"><header><h2>Hauling</h2></header><div class=\"body\"><p>No hauling scan yet. "
           "Rescan (above) or wait for the background job (every 30 minutes).</p></div></section>";
  }
  std::string warning;
  // Results for a former home hub are kept and labelled with both hub names, since their sell
  // prices apply to the hub they were scanned for.
  if (state.result->hub != current) {
    warning = fmt::format(R"(<p class="warnc">These results sell into {}. Rescan to sell into {}.</p>)",
                          base::escape_html(state.result->hub.name), base::escape_html(current.name));
  }
  return status + warning + result_body(*state.result);
}

}  // namespace brelvix::app
