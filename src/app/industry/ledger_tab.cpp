/*
 * Builds the profit ledger of manufactured items from the app database and shows it beside the
 * courier contracts of the last scan. The finished jobs are read first, because their products
 * decide which transactions are kept; sales are then matched to batches and the fees taken off.
 * The totals and the product table both read that one ledger, which is rebuilt on each rendering.
 * The scan result may be missing, which affects the estimates and the couriers but not the ledger.
 * A failed query counts as no rows, and contracts that weren't read show as a dash in the totals.
 */
#include "app/industry/ledger_tab.hpp"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include "app/industry/industry_sde.hpp"
#include "app/industry/pilot_read_gaps.hpp"
#include "app/number_texts.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "domain/contract_status.hpp"
#include "domain/industry/industry_ledger.hpp"
#include "domain/industry/item_figures.hpp"

namespace brelvix::app {
namespace {

using domain::IndustryJobRow;
using domain::IndustryScanResult;
using domain::LedgerEntry;
using domain::TransactionRow;

// The column order is what read_job's indices rely on. In SQL a NULL in either cost makes the sum
// NULL, so a job with an unknown material cost isn't passed off as a cheap one.
constexpr const char* FINISHED_JOBS =
    "SELECT product_type_id, end_date, units, cost + material_cost FROM industry_jobs WHERE activity = 1 AND status "
    "IN ('delivered', 'ready') AND product_type_id IS NOT NULL";
// Matching is first in, first out, so the order of the rows affects the result. The character and
// transaction id settle equal dates, which keeps the ledger the same from one page load to the
// next.
constexpr const char* TRANSACTIONS =
    "SELECT date, character_id, type_id, quantity, unit_price, is_buy FROM transactions ORDER BY date, character_id, "
    "transaction_id";
// SUM over no rows is NULL, which COALESCE turns into 0. There is no filter here: jobs of other
// activities and unfinished ones count too, unlike in FINISHED_JOBS.
constexpr const char* ALL_JOB_FEES = "SELECT COALESCE(SUM(cost), 0) FROM industry_jobs";
constexpr const char* TYPE_NAME = "SELECT name FROM type_info WHERE id = ?1";

constexpr size_t CONTRACTS_LISTED = 40;
constexpr double COURIER_DAYS_SECONDS = 30 * 86400;
constexpr std::string_view NONE = "\xE2\x80\x94";  // an em dash

// Zero counts as good.
std::string_view sign_class(double value) { return value < 0 ? "bad" : "good"; }
std::string compact_or_zero(std::optional<double> value) { return value ? compact(*value) : grouped(0.0); }

// A job with any of its columns missing is dropped whole. Filling the gap with zero would put a
// free or empty batch into the ledger and distort the profit.
std::optional<IndustryJobRow> read_job(const SQLite::Statement& query) {
  std::optional<int64_t> product = column_integer(query, 0);
  std::optional<std::string> end = column_text(query, 1);
  std::optional<int64_t> units = column_integer(query, 2);
  std::optional<double> cost = column_number(query, 3);
  if (!product || !end || !units || !cost) return std::nullopt;
  return IndustryJobRow{*product, std::move(*end), *units, *cost};
}

// Follows the same rule as read_job: a transaction with a missing column is dropped. The indices
// follow the column order of TRANSACTIONS.
std::optional<TransactionRow> read_transaction(const SQLite::Statement& query) {
  std::optional<std::string> date = column_text(query, 0);
  std::optional<int64_t> character = column_integer(query, 1);
  std::optional<int64_t> type = column_integer(query, 2);
  std::optional<int64_t> quantity = column_integer(query, 3);
  std::optional<double> price = column_number(query, 4);
  std::optional<int64_t> is_buy = column_integer(query, 5);
  if (!date || !character || !type || !quantity || !price || !is_buy) return std::nullopt;
  return TransactionRow{std::move(*date), *character, *type, *quantity, *price, *is_buy != 0};
}

// Every readable row the `keep` test passes; none when the query fails.
template <class Row, class Reader, class Keep>
std::vector<Row> read_rows(core::AppDb& db, const char* sql, Reader reader, Keep keep) {
  std::vector<Row> rows;
  try {
    SQLite::Statement query(db, sql);
    while (query.executeStep()) {
      // The test for a value must come before keep, which dereferences the row. A row the reader
      // rejects is skipped and reading goes on.
      if (std::optional<Row> row = reader(query); row && keep(*row)) rows.push_back(std::move(*row));
    }
  } catch (const std::exception&) {
    // Rows read before the failure are thrown away too, since half an archive would give figures
    // that look right but aren't.
    return {};
  }
  return rows;
}

// An exception ends in the same 0 as an empty table, so a failed read doesn't stop the rest of the
// page.
double all_job_fees(core::AppDb& db) {
  try {
    SQLite::Statement query(db, ALL_JOB_FEES);
    if (query.executeStep()) return column_number(query, 0).value_or(0);
  } catch (const std::exception&) {
  }
  return 0;
}

// Product type id → name, "?" for each the universe can't name.
std::unordered_map<int64_t, std::string> product_names(const std::map<int64_t, LedgerEntry>& ledger) {
  std::unordered_map<int64_t, std::string> names;
  auto db = open_industry_sde();
  if (!db) return names;
  // If a lookup throws, the names found so far are still returned and the remaining products show
  // "?".
  try {
    SQLite::Statement query(**db, TYPE_NAME);
    for (const auto& [type_id, entry] : ledger) {
      query.bind(1, type_id);
      if (query.executeStep()) {
        if (std::optional<std::string> name = column_text(query, 0)) names.emplace(type_id, std::move(*name));
      }
      // SQLite doesn't accept a new binding on a statement that has been stepped until it is
      // reset. Without this the second product's bind would fail and end the loop.
      query.reset();
    }
  } catch (const std::exception&) {
  }
  return names;
}

// Product type id → the scan's estimated margin of one run.
std::unordered_map<int64_t, double> estimated_margins(const IndustryScanResult* result) {
  // emplace keeps the first entry, so if a product appears twice among the scan's items, the
  // earlier one gives the estimate. Without a scan the map is empty and the comparison column
  // shows dashes.
  std::unordered_map<int64_t, double> margins;
  if (!result) return margins;
  for (const domain::CostedItem& item : result->items) {
    margins.emplace(item.blueprint.product_id, domain::margin_of(item.cost));
  }
  return margins;
}

// Points into the ledger map instead of copying the entry, so sorting moves little data. The
// ledger has to outlive the rows.
struct ProductRow {
  int64_t type_id;
  const LedgerEntry* entry;
};

std::string vs_estimate(const LedgerEntry& entry, const std::unordered_map<int64_t, double>& estimates,
                        int64_t type_id) {
  auto estimate = estimates.find(type_id);
  // Without a sale there is no real margin to compare, so the cell shows a dash even when an
  // estimate exists.
  if (estimate == estimates.end() || entry.sold < 1) return std::string(NONE);
  // The difference is in percentage points: a real margin of 0.12 against an estimate of 0.15
  // gives -0.03, shown as -3.0% in the bad colour.
  double difference = domain::ledger_margin(entry) - estimate->second;
  return fmt::format(R"(<span class="{}">{:+.1f}%</span>)", sign_class(difference), difference * 100);
}

std::string product_rows(const std::map<int64_t, LedgerEntry>& ledger, const IndustryScanResult* result) {
  // A database whose jobs couldn't be read ends here as well, since read_rows then returns none.
  // The colspan has to match the nine headings in render_ledger_tab.
  if (ledger.empty()) {
    return R"(<tr><td colspan="9" class="muted">No finished manufacturing jobs archived yet. Jobs are recorded every )"
           R"(15 minutes while the app runs; sales come from the wallet archive (Finances).</td></tr>)";
  }
  std::vector<ProductRow> rows;
  rows.reserve(ledger.size());
  for (const auto& [type_id, entry] : ledger) rows.push_back({type_id, &entry});
  // Puts the highest profit first. The map yields products by ascending type id and the sort is
  // stable, so equal profits stay in that order.
  std::ranges::stable_sort(rows, [](const ProductRow& a, const ProductRow& b) {
    return domain::ledger_profit(*a.entry) > domain::ledger_profit(*b.entry);
  });
  const auto names = product_names(ledger);
  const auto estimates = estimated_margins(result);
  std::string html;
  for (const ProductRow& row : rows) {
    const LedgerEntry& entry = *row.entry;
    const double profit = domain::ledger_profit(entry);
    const double sold = static_cast<double>(entry.sold);
    auto name = names.find(row.type_id);
    // The average sale is revenue divided by units sold: 5,000,000 over 20 units is 250,000. A
    // product without sales shows zero there, which avoids the division.
    fmt::format_to(std::back_inserter(html),
                   R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td>)"
                   R"(<td class="num">{}</td><td class="num {}">{}</td><td class="num">{:.1f}%</td><td class="num">{}</td>)"
                   R"(<td class="num">{}</td></tr>)",
                   name == names.end() ? "?" : base::escape_html(name->second), grouped(static_cast<double>(entry.built)),
                   grouped(sold), compact_or_zero(domain::ledger_unit_cost(entry)),
                   compact(entry.sold > 0 ? entry.revenue / sold : 0), sign_class(profit), compact(profit),
                   domain::ledger_margin(entry) * 100, compact(entry.unsold_at_cost),
                   vs_estimate(entry, estimates, row.type_id));
  }
  return html;
}

// The scan's name cut before its first " - ", "structure" when the scan has none.
std::string short_location(const IndustryScanResult& result, int64_t id) {
  auto found = result.names.find(id);
  if (found == result.names.end()) return "structure";
  // When the name has no " - ", find returns npos and substr takes the whole name. "Jita IV - Moon
  // 4 - Caldari Navy Assembly Plant" becomes "Jita IV".
  std::string_view name = found->second;
  return base::escape_html(name.substr(0, name.find(" - ")));
}

// Compares the status as domain::contract_status returns it, not the stored one, which may have
// expired since. Any other status keeps its row in the table but adds nothing to the sum.
bool counts_as_paid(std::string_view status) {
  return status == "in_progress" || status == "outstanding" || status == "finished";
}

// Works on a copy, so the status itself keeps its underscores: "in_progress" is shown as "in
// progress".
std::string status_text(std::string_view status) {
  std::string words(status);
  std::ranges::replace(words, '_', ' ');
  return base::escape_html(words);
}

// The total starts at 0, not empty, so that courier_rows can add to it straight away. An empty
// total means unknown, which kpi shows as a dash, while 0 means that nothing was paid.
struct Couriers {
  std::string rows;
  std::optional<double> total = 0;  // none when the contracts weren't read
};

Couriers courier_rows(const IndustryScanResult* result, std::string_view unread) {
  // Two cases have no scan result. With a reason in unread, the reason is shown and the total is
  // unknown; without one, no scan has run yet and the total is a plain 0.
  if (!result && !unread.empty()) {
    return {R"(<tr><td colspan="8" class="bad">)" + base::escape_html(unread) + "</td></tr>", std::nullopt};
  }
  if (!result) return {R"(<tr><td colspan="8" class="muted">Shown after the first scan.</td></tr>)", 0};
  const double now = base::unix_now();
  // Dates are compared as text, which gives the right order because the year comes first, then
  // month and day. A contract issued on the cut-off day itself still counts.
  const std::string cut_off = base::format_ymd_date(now - COURIER_DAYS_SECONDS);
  Couriers couriers;
  const size_t listed = std::min(result->courier_contracts.size(), CONTRACTS_LISTED);
  for (const domain::CourierContract& contract : std::span(result->courier_contracts).first(listed)) {
    const std::string_view status = domain::contract_status(contract.status, contract.date_expired, now);
    // Dereferencing is valid here: the total starts with a value and isn't cleared until the loop
    // is over.
    if (contract.issued >= cut_off && counts_as_paid(status)) *couriers.total += contract.reward;
    // An unknown number of jumps shows "?" and a dash for the rate. Zero jumps shows 0 and also a
    // dash, as there is nothing to divide by. A reward of 10,000,000 over 8 jumps gives 1,250,000
    // a jump.
    const bool has_jumps = contract.jumps.has_value();
    fmt::format_to(std::back_inserter(couriers.rows),
                   R"(<tr><td>{}</td><td>{} → {}</td><td class="num">{}</td><td class="num">{}</td>)"
                   R"(<td class="num">{}</td><td class="num">{}</td><td class="num">{}</td><td class="muted">{}</td></tr>)",
                   base::escape_html(contract.issued), short_location(*result, contract.start_location_id),
                   short_location(*result, contract.end_location_id), grouped(contract.volume),
                   compact(contract.collateral), compact(contract.reward),
                   has_jumps ? std::to_string(*contract.jumps) : "?",
                   has_jumps && *contract.jumps > 0 ? compact(contract.reward / *contract.jumps) : std::string(NONE),
                   status_text(status));
  }
  // A pilot's couriers that weren't read would be missing from the month's sum.
  const bool contracts_left_out = industry_read_left_out(*result, domain::CONTRACTS_READ);
  // This has to follow the loop, which adds to the total. The rows that were read stay listed;
  // only the sum is withdrawn.
  if (contracts_left_out) couriers.total = std::nullopt;
  if (couriers.rows.empty()) {
    // The two messages keep "there are none" apart from "none among those that could be read".
    couriers.rows = contracts_left_out
                        ? R"(<tr><td colspan="8" class="muted">No courier contracts from the pilots whose contracts )"
                          R"(could be read.</td></tr>)"
                        : R"(<tr><td colspan="8" class="muted">No courier contracts from your pilots.</td></tr>)";
  }
  return couriers;
}

// Sums over the whole ledger, in ISK. The cost of what sold and the unsold stock are kept apart,
// so batches still in stock don't lower the figure for sold units.
struct Totals {
  double profit = 0;
  double revenue = 0;
  double cost_of_sold = 0;
  double unsold = 0;
};

Totals totals_of(const std::map<int64_t, LedgerEntry>& ledger) {
  Totals totals;
  for (const auto& [type_id, entry] : ledger) {
    totals.profit += domain::ledger_profit(entry);
    totals.revenue += entry.revenue;
    totals.cost_of_sold += entry.cost_of_sold;
    totals.unsold += entry.unsold_at_cost;
  }
  return totals;
}

// A figure that wasn't read shows a dash.
std::string kpi(std::string_view big_class, std::optional<double> value, std::string_view label) {
  // big_class is joined directly to "big", so a class must start with a space: " bad" gives
  // class="big bad". An empty string adds none.
  return fmt::format(R"(<div class="kpi"><div class="big{}">{}</div><h3>{}</h3></div>)", big_class,
                     value ? compact(*value) : "-", label);
}

}  // namespace

// A null result means there is no scan to show, and unread may then say why. The ledger itself
// needs no scan, so the tab is useful before the first one.
std::string render_ledger_tab(const IndustryScanResult* result, std::string_view unread) {
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return "<p>Couldn't open the database.</p>";
  const std::vector<IndustryJobRow> jobs =
      read_rows<IndustryJobRow>(*db, FINISHED_JOBS, read_job, [](const IndustryJobRow&) { return true; });
  // The products that were built. Transactions of other items are dropped while reading, before
  // the matching, which keeps ordinary trading out of the lots. Purchases of a built product stay
  // in, so bought units can be told from built ones.
  std::unordered_set<int64_t> products;
  for (const IndustryJobRow& job : jobs) products.insert(job.product_type_id);
  const std::vector<TransactionRow> transactions = read_rows<TransactionRow>(
      *db, TRANSACTIONS, read_transaction, [&](const TransactionRow& row) { return products.contains(row.type_id); });
  const FeePercents fees = trader_fees_for_db(core::app_db_path());
  // The fees are percentages and the ledger takes a fraction: a broker fee of 1.5 and a sales tax
  // of 3.5 become 0.05.
  const auto ledger = domain::build_industry_ledger(jobs, domain::finance_match_lots(transactions),
                                                    (fees.broker_pct + fees.sales_tax_pct) / 100);
  const Totals totals = totals_of(ledger);
  const Couriers couriers = courier_rows(result, unread);
  // Without a scan the hub comes from the database's settings, so the heading has a name either
  // way.
  const std::string hub = base::escape_html(result ? result->hub.name : market_hub_from_db(core::app_db_path()).name);
  // The placeholders here are unnumbered, so the arguments must keep the order of the page: six
  // figures, the hub, the product rows, then the courier rows. The fragments are inserted as they
  // are and have to be escaped beforehand.
  return fmt::format(
      R"(<div class="kpis">{}{}{}{}{}{}</div><section class="panel"><header><h2>By product</h2><span class="sub">)"
      R"(first in, first out: each {} sale is matched to the batch that made it; units you traded but didn't build )"
      R"(don't count</span></header><div class="scroll"><table class="sortable"><thead><tr><th>Item</th>)"
      R"(<th class="num">Built</th><th class="num">Sold</th><th class="num">Cost/unit</th><th class="num">Avg sale)"
      R"(</th><th class="num">Profit</th><th class="num">Margin</th><th class="num">Unsold at cost</th>)"
      R"(<th class="num" title="Real margin minus the Build list's estimate">vs estimate</th></tr></thead><tbody>{})"
      R"(</tbody></table></div><p class="muted small body">A batch's cost is its job fee plus its materials at the )"
      R"(materials hub's price when the job was first seen (minerals from your own ore count at that price too). )"
      R"(Courier costs are below, not in the per-item cost.</p></section><section class="panel"><header><h2>Courier )"
      R"(contracts</h2><span class="sub">yours, with the rate per high-sec jump</span></header><div class="scroll">)"
      R"(<table><thead><tr><th>Issued</th><th>Route</th><th class="num">m³</th><th class="num">Collateral</th>)"
      R"(<th class="num">Reward</th><th class="num">Jumps</th><th class="num">Per jump</th><th>Status</th></tr>)"
      R"(</thead><tbody>{}</tbody></table></div></section>)",
      kpi(totals.profit < 0 ? " bad" : " good", totals.profit, "Industry profit (sold units)"),
      kpi("", totals.revenue, "Sold"), kpi("", totals.cost_of_sold, "Cost of what sold"),
      kpi("", all_job_fees(*db), "All job fees paid"), kpi("", couriers.total, "Couriers, 30 days"),
      kpi("", totals.unsold, "Unsold stock at cost"), hub, product_rows(ledger, result), couriers.rows);
}

}  // namespace brelvix::app
