/*
 * Renders the PLEX page as two independent parts: the advice drawn from the archive and the form
 * for the vault counts. The advice part loads fees, price history and transactions, has the domain
 * code turn them into a call with levels and trades, and lays these out as key figures, notes and
 * a chart. The vault part reads the saved counts from the preferences and the account names from
 * the character store. Nothing here writes; the form posts to its own route.
 */
#include "app/finance/plex_screen.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "app/finance/finance_actions.hpp"
#include "app/finance/money_html.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "base/format.hpp"
#include "base/numeric.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "domain/chart/daily_charts.hpp"
#include "domain/finance/plex_advice.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using base::format_compact_number;

// Upper bound on the marks for lots still held, so that a long list of lots can't crowd the chart.
constexpr size_t HELD_MARKS = 24;
constexpr std::string_view NOT_ENOUGH_HISTORY =
    "<p>Not enough archived PLEX history yet (needs 30 days). The hourly finance sync fills this from ESI.</p>";

// Has three outcomes that main_part tells apart: an error when the database or one of the loads
// fails, an empty optional when there is too little history for a call, and the advice otherwise.
std::expected<std::optional<domain::PlexAdvice>, std::string> read_advice(const std::filesystem::path& db_path) {
  FeePercents fees = trader_fees_for_db(db_path);
  auto db = core::open_app_db(db_path);
  if (!db) return std::unexpected(db.error());
  auto days = load_plex_history(*db);
  if (!days) return std::unexpected(days.error());
  auto transactions = load_plex_transactions(*db);
  if (!transactions) return std::unexpected(transactions.error());
  return domain::plex_advice(std::move(*days), fees.broker_pct, fees.sales_tax_pct, std::move(*transactions));
}

std::string price_chart(const domain::PlexAdvice& advice) {
  std::vector<domain::ChartPoint> points;
  points.reserve(advice.series.size());
  for (const domain::PlexDay& day : advice.series) points.push_back({day.date, day.price});
  std::vector<domain::ChartLevel> levels = {{"good", "buy below", advice.buy_below},
                                            {"warn", "sell target", advice.sell_target}};
  std::vector<domain::ChartMark> marks;
  for (const domain::PlexTrade& trade : advice.trades) {
    marks.push_back({trade.buy_date, trade.buy_price, domain::ChartMarkKind::buy});
    // A trade without both a sell date and a sell price gets its buy mark only.
    if (trade.sell_date && trade.sell_price) {
      marks.push_back({*trade.sell_date, *trade.sell_price, domain::ChartMarkKind::sell});
    }
  }
  size_t held = 0;
  // Goes from the end of the list, so the cap drops the lots at its front: of 30 lots the last 24
  // are marked and the first 6 are not.
  for (auto lot = advice.lots.rbegin(); lot != advice.lots.rend() && held < HELD_MARKS; ++lot, ++held) {
    marks.push_back({lot->date, lot->unit_price, domain::ChartMarkKind::lot});
  }
  std::string chart = domain::render_line_chart("PLEX price", points, levels, marks);
  // The number 13 is the length of the searched text, quotes included, so exactly that attribute
  // is swapped. Only its first occurrence changes, and a chart without it is left as it is.
  if (size_t at = chart.find(R"(class="chart")"); at != std::string::npos) {
    chart.replace(at, 13, R"(class="chart tall")");
  }
  return chart;
}

std::string advice_part(const domain::PlexAdvice& advice) {
  std::string body = key_figures(
      {key_figure("Call", escape_html(domain::plex_call_words(advice.call)), {}, escape_html(advice.advice)),
       key_figure("Price", format_compact_number(advice.price), {},
                  fmt::format("percentile {:.0f}", advice.position * 100)),
       key_figure("90-day average", format_compact_number(advice.avg_90d)),
       key_figure("Buy below", format_compact_number(advice.buy_below), {},
                  "sell target " + format_compact_number(advice.sell_target))});
  std::string notes;
  for (const std::string& note : advice.notes) notes += "<li>" + escape_html(note) + "</li>";
  body += fmt::format(
      R"(<section class="panel fit"><header><h2>{}</h2></header><div class="scroll"><ul>{}</ul>)"
      R"(<p class="muted small">{} of history, {} to {}. This is the range the archive has seen, not a forecast.</p></div></section>)",
      escape_html(advice.advice), notes, base::format_count(advice.days, "day"), escape_html(advice.first_date), escape_html(advice.last_date));
  return body + price_chart(advice);
}

std::string main_part(const std::filesystem::path& db_path) {
  auto advice = read_advice(db_path);
  // The outer check is for a failed read, the inner one for missing advice; each gets its own
  // panel so that a database error is not shown as a short history.
  if (!advice) return simple_panel("PLEX invest", error_paragraph(advice.error()));
  if (!*advice) return simple_panel("PLEX invest", NOT_ENOUGH_HISTORY);
  return advice_part(**advice);
}

// A count as stored: a whole number that fits 64 bits, else 0.
int64_t vault_count(const nlohmann::json& vault, const std::string& account) {
  return domain::json_integer(vault, account).value_or(0);
}

std::string vault_panel() {
  auto store = core::load_character_store();
  // Without the character store there are no accounts to list, so the panel is left out and the
  // advice part still shows.
  if (!store) return {};
  nlohmann::json vault = core::pref_get("plex_vault");
  // The saved counts are looked up by account name, the same name that follows "vault:" in each
  // field.
  std::set<std::string> accounts = plex_vault_accounts(store->list());
  int64_t total = 0;
  std::string fields;
  // The set gives each account once and in sorted order, so the fields keep their places from one
  // render to the next.
  for (const std::string& account : accounts) {
    int64_t count = vault_count(vault, account);
    // A typed count may be as large as 64 bits allow, and plain signed addition could overflow.
    total = base::saturating_add(total, count);
    // A count of 0 shows as an empty field, so an account nobody filled in looks blank.
    fields += fmt::format(R"(<label>{0} <input name="vault:{0}" value="{1}" inputmode="numeric"></label>)",
                          escape_html(account), count > 0 ? std::to_string(count) : std::string());
  }
  return simple_panel(
      "Vault",
      fmt::format(R"(<p class="muted small">PLEX sitting in each account vault. ESI cannot read the vault, so this is what )"
                  R"(you type. {} PLEX recorded.</p><form method="post" action="/plex/vault">{}<button class="btn sm">Save vault</button></form>)",
                  total, fields));
}

}  // namespace

// Neither parameter is used: the page is the same for every request and reads the character store
// itself.
std::string render_plex_screen(const ScreenRequest&, const PilotSource&) {
  return main_part(readmodel_db_path()) + vault_panel();
}

}  // namespace brelvix::app
