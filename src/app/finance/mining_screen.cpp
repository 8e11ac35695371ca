/*
 * Renders the Mining page from the stored ledger, valued at hub buy prices. mining_pilots supplies
 * the pilots and the sentences for those who must sign in again, and read_mining_page loads the
 * window, prices it and works out the page. Two separate doubts then run through the panels: ore
 * that has no price because a source failed hides the ISK sums, and a pilot who must sign in again
 * hides that pilot's own figures. In both cases a dash is shown, so that an unknown amount isn't
 * mistaken for 0.
 */
#include "app/finance/mining_screen.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/finance/money_html.hpp"
#include "app/finance/sync_notes.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "app/readmodel/hub_prices.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "base/format.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/token_refresh.hpp"
#include "domain/chart/daily_charts.hpp"
#include "domain/finance/mining_page.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using base::format_compact_number;

// Limits the ore table only; the ISK totals come from the page data and do not depend on it.
constexpr size_t ORE_ROWS = 30;

// A pilot who must sign in again is in both members, and so keeps a row in the table with the
// reason printed below it.
struct MiningPilots {
  std::vector<domain::MiningPilot> listed;
  // Those that must sign in again: the sync skips them, so their ledger isn't read.
  std::map<int64_t, std::string> unread;
};

MiningPilots mining_pilots() {
  MiningPilots pilots;
  auto store = core::load_character_store();
  // An unreadable store leaves both members empty, and the page is then worked out for no pilots.
  if (!store) return pilots;
  for (core::Character& pilot : store->list()) {
    // The sentence has to be made before the push below, which moves the name out of the pilot.
    if (pilot.needs_relogin) pilots.unread.emplace(pilot.character_id, core::relogin_sentence(pilot.name));
    pilots.listed.push_back(
        {std::move(pilot.name), std::move(pilot.account), std::move(pilot.scopes), pilot.character_id});
  }
  return pilots;
}

// The page's figures with the prices they were worked from, and what kept any mined ore from
// being priced: a type without a price counts as worth 0, which is only true when every source
// answered.
struct ValuedMining {
  domain::MiningPage page;
  PriceMap prices;
  std::vector<std::string> unread;
  bool unpriced = false;  // some mined type has no price
};

std::expected<ValuedMining, std::string> read_mining_page(const std::vector<domain::MiningPilot>& pilots, double now) {
  auto db = core::open_app_db(readmodel_db_path());
  if (!db) return std::unexpected(db.error());
  std::string today = base::format_ymd_date(now);
  auto window = load_mining_window(*db, today);
  if (!window) return std::unexpected(window.error());
  // Its value is not used, but a broken table must show.
  if (auto checked = first_mining_check(*db); !checked) return std::unexpected(checked.error());
  // A reference into what window holds, so window must stay alive until the page is built.
  const MiningWindow& rows = **window;
  ValuedMining valued;
  // The call also collects in valued.unread the text for sources that couldn't be read. Missing
  // prices alone don't tell whether a source failed, so both are kept for unvalued to compare.
  valued.prices = hub_buy_prices(rows.types, &valued.unread);
  valued.unpriced = !std::ranges::all_of(rows.types, [&](int64_t type_id) { return valued.prices.contains(type_id); });
  domain::TypeNames names = market_type_names(rows.types);
  // The same now gives the day and goes in as the time, so the day totals and the sessions are
  // measured from one instant.
  auto page = domain::mining_page_data(rows.ledger, rows.ticks, pilots, valued.prices, names, today, now);
  if (!page) return std::unexpected(page.error());
  valued.page = std::move(*page);
  return valued;
}

// Ore left without a price because a source couldn't be read: its ISK isn't known, so no
// figure that sums it is shown.
bool unvalued(const ValuedMining& valued) { return valued.unpriced && !valued.unread.empty(); }

// Expects valued.unread to hold something. The ending depends on whether ore went without a price:
// if so the ISK figures are missing from the page, if not they are there but rest on average
// prices.
std::string unread_sentence(const ValuedMining& valued) {
  std::string sources = fmt::format("{}", fmt::join(valued.unread, " "));
  if (unvalued(valued)) return sources + " The ISK figures come back once the prices can be read.";
  return sources + " Ore is valued at ESI's average prices meanwhile.";
}

// Without timed hours there is no rate, and the test also avoids dividing by zero. With 12 million
// ISK in 1.5 hours the result is 8 million.
std::string per_hour(double isk, double hours) { return hours > 0 ? format_compact_number(isk / hours) : "-"; }

std::string isk_or_dash(double isk, bool known) { return known ? format_compact_number(isk) : std::string("-"); }

std::string pilots_panel(const std::vector<domain::MiningPilotRow>& pilots, const std::map<int64_t, std::string>& unread,
                         bool isk_known) {
  std::string rows;
  std::string unread_lines;
  for (const domain::MiningPilotRow& pilot : pilots) {
    auto why = unread.find(pilot.character_id);
    // Both conditions are needed: the prices must be known for the whole page, and this pilot's
    // ledger must be one the sync can read.
    const bool known = isk_known && why == unread.end();
    // A missing permission is tested first, so such a pilot gets the link to fix it even when the
    // ISK is unknown as well.
    std::string rate = !pilot.has_mining_scope ? std::string(R"(<a href="/access">No access</a>)")
                       : known                 ? per_hour(pilot.session_isk, pilot.session_hours)
                                               : std::string("-");
    rows += fmt::format(R"(<tr><td>{}</td><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td></tr>)",
                        escape_html(pilot.name), escape_html(pilot.account), isk_or_dash(pilot.today_isk, known),
                        isk_or_dash(pilot.week_isk, known), rate);
    // The reasons are gathered apart from the rows and placed after the table, since a paragraph
    // can't stand between table rows.
    if (why != unread.end()) unread_lines += error_paragraph(why->second);
  }
  return simple_panel("Pilots",
                      R"(<table><thead><tr><th>Pilot</th><th>Account</th><th class="num">Today</th>)"
                      R"(<th class="num">Week</th><th class="num">ISK/h</th></tr></thead><tbody>)" +
                          rows + "</tbody></table>" + unread_lines);
}

std::string ores_panel(const std::vector<domain::MiningOreRow>& ores, const ValuedMining& valued) {
  std::string rows;
  // Takes the first rows in the order the page data has them; nothing is sorted here.
  for (size_t i = 0; i < ores.size() && i < ORE_ROWS; ++i) {
    // Decided for each ore, unlike the totals: if a source failed and only one of two ores has a
    // price, that one shows its ISK and the other a dash. When no source failed, an ore without a
    // price shows the 0 it counts as.
    bool priced = !unvalued(valued) || valued.prices.contains(ores[i].type_id);
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td></tr>)", escape_html(ores[i].name),
                        base::format_grouped_number(static_cast<double>(ores[i].quantity), 0),
                        isk_or_dash(ores[i].isk, priced));
  }
  return simple_panel("Ore", R"(<table><thead><tr><th>Type</th><th class="num">Quantity</th><th class="num">ISK</th>)"
                             "</tr></thead><tbody>" + rows + "</tbody></table>");
}

std::vector<domain::ChartPoint> daily_points(const std::vector<domain::MiningDay>& days) {
  std::vector<domain::ChartPoint> points;
  points.reserve(days.size());
  for (const domain::MiningDay& day : days) points.push_back({day.date, day.isk});
  return points;
}

}  // namespace

std::string render_mining_screen(const ScreenRequest&, const PilotSource&) {
  double now = base::unix_now();
  const MiningPilots pilots = mining_pilots();
  auto valued = read_mining_page(pilots.listed, now);
  // A database or ledger error replaces the whole page, including the sync button, because the
  // panels below all need the page data.
  if (!valued) return simple_panel("Mining", error_paragraph(valued.error()));
  const domain::MiningPage& page = valued->page;
  const bool isk_known = !unvalued(*valued);
  std::string body = key_figures(
      {key_figure("Today", isk_or_dash(page.today_isk, isk_known)),
       key_figure("7 days", isk_or_dash(page.week_isk, isk_known)),
       key_figure("30 days", isk_or_dash(page.month_isk, isk_known)),
       key_figure("ISK per hour", isk_known ? per_hour(page.session_isk, page.session_hours) : "-", {},
                  "timed sessions, last 7 days")});
  body += sync_now_line("", "/mining/sync");
  body += render_sync_problems(last_sync_notes(MINING_SYNC_NOTES, readmodel_db_path()));
  // The sentence about unread sources appears once. While the ISK figures still hold it stands
  // above the chart as a remark; when they don't, it takes the chart's place in the panel below.
  if (!valued->unread.empty() && isk_known) body += error_paragraph(unread_sentence(*valued));
  body += isk_known ? domain::render_column_chart("ISK mined by day", daily_points(page.by_day))
                    : simple_panel("ISK mined by day", error_paragraph(unread_sentence(*valued)));
  body += pilots_panel(page.pilots, pilots.unread, isk_known);
  body += ores_panel(page.ores, *valued);
  return body;
}

}  // namespace brelvix::app
