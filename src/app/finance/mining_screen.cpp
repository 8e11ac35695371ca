#include "app/finance/mining_screen.hpp"

#include <fmt/format.h>

#include "app/finance/money_html.hpp"
#include "app/finance/sync_notes.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "app/readmodel/hub_prices.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "base/format.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/chart/daily_charts.hpp"
#include "domain/finance/mining_page.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using base::format_compact_number;

constexpr size_t ORE_ROWS = 30;

std::vector<domain::MiningPilot> mining_pilots() {
  std::vector<domain::MiningPilot> pilots;
  auto store = core::load_character_store();
  if (!store) return pilots;
  for (core::Character& pilot : store->list()) {
    pilots.push_back({std::move(pilot.name), std::move(pilot.account), std::move(pilot.scopes), pilot.character_id});
  }
  return pilots;
}

std::expected<domain::MiningPage, std::string> read_mining_page(const std::vector<domain::MiningPilot>& pilots,
                                                                double now) {
  auto db = core::open_app_db(readmodel_db_path());
  if (!db) return std::unexpected(db.error());
  std::string today = base::format_ymd_date(now);
  auto window = load_mining_window(*db, today);
  if (!window) return std::unexpected(window.error());
  // Its value is not used, but a broken table must show.
  if (auto checked = first_mining_check(*db); !checked) return std::unexpected(checked.error());
  const MiningWindow& rows = **window;
  PriceMap prices = hub_buy_prices(rows.types);
  domain::TypeNames names = market_type_names(rows.types);
  return domain::mining_page_data(rows.ledger, rows.ticks, pilots, prices, names, today, now);
}

std::string per_hour(double isk, double hours) { return hours > 0 ? format_compact_number(isk / hours) : "-"; }

std::string pilots_panel(const std::vector<domain::MiningPilotRow>& pilots) {
  std::string rows;
  for (const domain::MiningPilotRow& pilot : pilots) {
    std::string rate = pilot.has_mining_scope ? per_hour(pilot.session_isk, pilot.session_hours)
                                              : std::string(R"(<a href="/access">No access</a>)");
    rows += fmt::format(R"(<tr><td>{}</td><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td></tr>)",
                        escape_html(pilot.name), escape_html(pilot.account), format_compact_number(pilot.today_isk),
                        format_compact_number(pilot.week_isk), rate);
  }
  return simple_panel("Pilots",
                      R"(<table><thead><tr><th>Pilot</th><th>Account</th><th class="num">Today</th>)"
                      R"(<th class="num">Week</th><th class="num">ISK/h</th></tr></thead><tbody>)" +
                          rows + "</tbody></table>");
}

std::string ores_panel(const std::vector<domain::MiningOreRow>& ores) {
  std::string rows;
  for (size_t i = 0; i < ores.size() && i < ORE_ROWS; ++i) {
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td></tr>)", escape_html(ores[i].name),
                        base::format_grouped_number(static_cast<double>(ores[i].quantity), 0),
                        format_compact_number(ores[i].isk));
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
  auto page = read_mining_page(mining_pilots(), now);
  if (!page) return simple_panel("Mining", error_paragraph(page.error()));
  std::string body = key_figures(
      {key_figure("Today", format_compact_number(page->today_isk)),
       key_figure("7 days", format_compact_number(page->week_isk)),
       key_figure("30 days", format_compact_number(page->month_isk)),
       key_figure("ISK per hour", per_hour(page->session_isk, page->session_hours), {}, "timed sessions, last 7 days")});
  body += sync_now_line("", "/mining/sync");
  body += render_sync_problems(last_sync_notes(MINING_SYNC_NOTES, readmodel_db_path()));
  body += domain::render_column_chart("ISK mined by day", daily_points(page->by_day));
  body += pilots_panel(page->pilots);
  body += ores_panel(page->ores);
  return body;
}

}  // namespace brelvix::app
