/*
 * Draws the last flip scan as a sortable table and settles which filters apply to it.
 * render_flips_tab leads: it chooses the filters, finds the wallet that limits the order sizes,
 * has filter_flip_rows pick and size the rows, and joins figures, filter bar, summary, table and
 * notes into one page part. Drawing can write: a reset or a submitted filter bar changes the
 * stored preference before any row is chosen. The scan itself is only read, so the same scan can
 * be drawn again under other filters.
 */
#include "app/market/flips_tab.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_set>

#include <fmt/format.h>

#include "app/market/flip_filter_bar.hpp"
#include "app/market/market_copy_buttons.hpp"
#include "app/market/market_marks.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/app_db.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "domain/market/market_marks.hpp"

namespace brelvix::app {
namespace {

using domain::FlipFilters;
using domain::FlipPick;

// The filter bar's numbers and what a box that is empty or doesn't read means there: an empty
// "any" box is no limit, where a reset's defaults cap the margin at 40 %.
struct QueryNumber {
  // Must equal the query key the filter bar sends for this box.
  std::string_view name;
  // A pointer to member lets one loop fill every number, so a new box needs only a new line in the
  // table below.
  double FlipFilters::*member;
  double fallback;
};
// A key that is absent from the query takes the fallback too, just as an empty box does.
constexpr QueryNumber QUERY_NUMBERS[] = {
    {"min_margin", &FlipFilters::min_margin, 5}, {"max_margin", &FlipFilters::max_margin, 0},
    {"min_vol", &FlipFilters::min_vol, 25},      {"max_price", &FlipFilters::max_price, 0},
    {"share", &FlipFilters::share, 10},          {"min_day", &FlipFilters::min_day, 0.5},
    {"stock_days", &FlipFilters::stock_days, 3}, {"wallet_cap", &FlipFilters::wallet_cap, 10},
};

// The on/off counterpart of QueryNumber. It has no fallback, because a missing flag means off.
struct QueryFlag {
  std::string_view name;
  bool FlipFilters::*member;
};
constexpr QueryFlag QUERY_FLAGS[] = {{"hide_bait", &FlipFilters::hide_bait},
                                     {"hide_junk", &FlipFilters::hide_junk},
                                     {"hide_falling", &FlipFilters::hide_falling},
                                     {"hide_mine", &FlipFilters::hide_mine}};

// Builds the filters from the query alone and never mixes in stored values, so a submission
// replaces the whole set.
FlipFilters filters_from_query(const QueryMap& query) {
  FlipFilters filters;
  filters.cat = std::string(query_value(query, "cat"));
  for (const QueryNumber& number : QUERY_NUMBERS) {
    std::optional<double> value;
    // Trimming comes first, so " 12.5 " reads as 12.5, while an empty box or "abc" gives no value
    // and takes the fallback.
    if (query.contains(number.name)) value = base::parse_f64(base::trim(query_value(query, number.name)));
    filters.*number.member = value.value_or(number.fallback);
  }
  for (const QueryFlag& flag : QUERY_FLAGS) {
    // A browser leaves an unticked checkbox out of the query, so absence has to write false over
    // whatever default the filter set starts with.
    filters.*flag.member = query.contains(flag.name) && query_value(query, flag.name) == "1";
  }
  // Runs last, so that it sees the typed numbers and fallbacks together; stored filters go through
  // the same step.
  filters.normalise();
  return filters;
}

// When nothing stored can be deserialized, the defaults stay and are normalised like stored ones.
FlipFilters stored_filters() {
  FlipFilters filters;
  if (auto stored = domain::deserialize_flip_filters(core::pref_get(FLIP_FILTERS_PREF))) filters = *stored;
  filters.normalise();
  return filters;
}

// A reset wins; the filter bar always sends `min_margin`; anything else shows what is stored.
FlipFilters choose_filters(const QueryMap& query) {
  // Storing an empty object clears the remembered filters, so the next plain visit starts from the
  // defaults as well.
  if (query.contains("reset")) {
    (void)core::pref_put(FLIP_FILTERS_PREF, nlohmann::json::object());
    return FlipFilters{};
  }
  if (query.contains("min_margin")) {
    // The result of the write is ignored: this page uses the submitted filters even if they
    // couldn't be stored, and a later visit then shows the older ones.
    FlipFilters filters = filters_from_query(query);
    (void)core::pref_put(FLIP_FILTERS_PREF, domain::serialize_flip_filters(filters));
    return filters;
  }
  return stored_filters();
}

// The pilot the scan's fees followed, else the trader, else the main pilot.
std::optional<core::Character> wallet_pilot(std::string_view trader_name) {
  auto store = core::load_character_store();
  if (!store) return std::nullopt;
  std::vector<core::Character> pilots = store->list();
  // Returns a copy of the pilot, because the list it searches is gone once wallet_pilot returns.
  auto pick = [&](auto&& test) -> std::optional<core::Character> {
    auto found = std::ranges::find_if(pilots, test);
    return found == pilots.end() ? std::nullopt : std::optional<core::Character>(*found);
  };
  if (auto named = pick([&](const core::Character& p) { return p.name == trader_name; })) return named;
  if (auto trader = pick([](const core::Character& p) { return p.role == "trader"; })) return trader;
  // With no main pilot either, the result is empty and the page is drawn without a wallet.
  return pick([](const core::Character& p) { return p.main; });
}

// Takes the row with the newest date. A database that won't open, a pilot without rows and an
// exception all give no value, so a missing wallet never stops the page; a null wallet column
// reads as 0 in SQLite.
std::optional<double> latest_wallet(int64_t character_id) {
  try {
    auto db = core::open_app_db(readmodel_db_path());
    if (!db) return std::nullopt;
    SQLite::Statement query(*db, "SELECT wallet FROM networth WHERE character_id = ?1 ORDER BY date DESC LIMIT 1");
    query.bind(1, character_id);
    if (query.executeStep()) return query.getColumn(0).getDouble();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The types on which the player has a buy order, or marked one "Ordered" within the mark's
// window: the next scan sees the order itself.
std::unordered_set<int64_t> mine_types(const FlipScan& scan) {
  // Works on a copy, since the scan is shared by later draws and the marks can change between
  // them.
  std::unordered_set<int64_t> mine = scan.own_buy_types;
  for (const std::string& key : load_recent_marks(domain::FLIPS_PLACED_PREF, domain::FLIPS_PLACED_WINDOW)) {
    // A mark whose key doesn't parse as a whole number is skipped.
    if (auto type_id = base::parse_i64(key)) mine.insert(*type_id);
  }
  return mine;
}

// The names of the items left out only because the player is buying them.
std::vector<std::string> names_being_bought(const FlipScan& scan, const FlipFilters& filters, std::string_view search,
                                            std::optional<double> wallet, std::span<const FlipPick> picks) {
  // Runs the filter a second time without hiding the player's purchases and keeps the difference.
  // If the page picked A and C and the second run gives A, B and C, only B is named. The picks
  // must be the full list, not the rows cut to the display limit, or the cut rows would be named
  // too.
  std::unordered_set<int64_t> shown;
  for (const FlipPick& pick : picks) shown.insert(pick.row.type_id);
  FlipFilters unhidden = filters;
  unhidden.hide_mine = false;
  std::vector<std::string> names;
  // The empty set at the end means that no type counts as the player's own in this second run.
  for (const FlipPick& pick : domain::filter_flip_rows(scan.flips, unhidden, search, wallet, {})) {
    if (!shown.contains(pick.row.type_id)) names.push_back(pick.row.name);
  }
  std::ranges::sort(names);
  return names;
}

// Reads every flip of the scan, not the filtered rows, so choosing one category doesn't remove the
// others from the select. The set sorts the names and drops repeats.
std::vector<std::string> scan_categories(const FlipScan& scan) {
  std::set<std::string> categories;
  for (const domain::FlipRow& row : scan.flips) {
    if (!row.category.empty()) categories.insert(row.category);
  }
  return {categories.begin(), categories.end()};
}

// The pick count is the number of matches before the display limit: 520 matches show as 520 here
// even though the table stops at 400 rows.
std::string render_figures(const FlipScan& scan, size_t pick_count) {
  return fmt::format(
      R"(<div class="kpis"><div class="kpi"><h3>Orders</h3><div class="big">{}</div></div>)"
      R"(<div class="kpi"><h3>Flips</h3><div class="big">{} <span class="muted small">of {}</span></div></div>)"
      R"(<div class="kpi"><h3>Trader</h3><div class="big">{}</div></div></div>)",
      base::format_grouped_number(static_cast<double>(scan.order_count), 0), pick_count, scan.flips.size(),
      base::escape_html(scan.trader_name));
}

// "1 day", "2.5 days": the stock the orders are sized for.
std::string stock_days_text(double days) { return base::format_written_count(format_trimmed_number(days), "day"); }

// Adds up the rows on display only, so the totals agree with the table when the limit cuts it.
std::string render_summary(std::span<const FlipPick> shown, const FlipScan& scan, const FlipFilters& filters,
                           std::optional<double> wallet) {
  double cost = 0;
  double profit = 0;
  for (const FlipPick& pick : shown) {
    cost += pick.cost;
    profit += pick.profit;
  }
  std::string share;
  // An unknown, zero or negative wallet leaves the share out, which also avoids dividing by zero.
  // An order cost of 30 million against a wallet of 120 million shows as 25%.
  if (wallet && *wallet > 0) {
    share = fmt::format(" ({:.0f}% of {}'s wallet)", cost / *wallet * 100, base::escape_html(scan.trader_name));
  }
  const std::string all = shown.size() == 1 ? std::string("The 1 flip costs") : fmt::format("All {} cost", shown.size());
  return fmt::format(R"(<p class="summary">{} <b>{}</b>{} for about <b class="good">{}</b> profit in roughly {}.</p>)",
                     all, base::format_compact_number(cost), share, base::format_compact_number(profit),
                     stock_days_text(filters.stock_days));
}

struct HeaderCell {
  std::string_view label;
  std::string_view title;
};
// The order must follow the cells of render_flip_row. These twelve, the item and the button column
// make 14, the number the empty table's colspan uses.
constexpr HeaderCell HEADER_CELLS[] = {
    {"Buy at",
     "Place a buy order at: one tick over the best buy order (or what it really trades at, if the best bid is a "
     "lowball)"},
    {"Sell at", "Relist at: one tick under the best sell order, capped at the typical daily high"},
    {"Profit/unit", ""},
    {"Margin", ""},
    {"Sold/day", "At the hub, 30-day average"},
    {"You/day", "Units a day you can realistically buy and resell against the competing orders"},
    {"ISK/day", ""},
    {"Qty", ""},  // its title depends on the filters
    {"Order cost", ""},
    {"Profit when sold", "Profit after fees and tax once the whole order is resold"},
    {"Orders b/s", "Competing buy / sell orders at the hub"},
    {"Trend", "Last 7 days vs 30-day average price"},
};

std::string render_table_head(const FlipFilters& filters) {
  std::string quantity_title = fmt::format(
      "Recommended buy order size: ~{} of your realistic sales, at most half a day of the whole market, and no "
      "more than {}% of the wallet per item. Click to copy.",
      stock_days_text(filters.stock_days), format_trimmed_number(filters.wallet_cap));
  std::string head = "<thead><tr><th>Item</th>";
  for (const HeaderCell& cell : HEADER_CELLS) {
    // The label itself picks out this cell, so renaming "Qty" in the table above means changing
    // this test too; otherwise the column loses its title.
    std::string_view title = cell.label == "Qty" ? std::string_view(quantity_title) : cell.title;
    if (title.empty()) {
      head += fmt::format(R"(<th class="num">{}</th>)", cell.label);
    } else {
      head += fmt::format(R"(<th class="num" title="{}">{}</th>)", base::escape_html(title), cell.label);
    }
  }
  return head + "<th></th></tr></thead>";
}

std::string render_notes(const FlipScan& scan) {
  std::string notes = fmt::format(
      R"(<p class="muted small">Click a price or quantity to copy it. Open copies the buy price: paste it into the )"
      R"(order with Ctrl+V. Select a row, then C copies it and Enter opens it. {} from {}, {:.0f}s, )"
      R"(scanned {}. Fees follow {}. Ctrl+Alt+F9 steps the trade ticket.</p>)",
      base::format_count(static_cast<int64_t>(scan.candidate_count), "candidate"),
      base::format_count(static_cast<int64_t>(scan.book_count), "type"), scan.duration_secs,
      base::escape_html(base::format_ymd_date(scan.taken_at)), base::escape_html(scan.trader_name));
  // The notes are joined into one line before escaping, so markup inside a note shows as plain
  // text.
  if (!scan.fee_notes.empty()) {
    notes += fmt::format(R"(<p class="bad">{}</p>)", base::escape_html(fmt::format("{}", fmt::join(scan.fee_notes, " "))));
  }
  return notes;
}

// Both limits are exclusive: 5 and -5 stay muted, 5.1 is good and -5.1 is bad.
std::string trend_class(double trend) {
  if (trend > 5) return "num good";
  if (trend < -5) return "num bad";
  return "num muted";
}

}  // namespace

std::string format_trimmed_number(double value) {
  // Two fixed decimals guarantee a point in a finite number, and the zeros stop at it: 100 goes
  // "100.00", "100.", "100". Removing zeros and point in one loop would eat on into the whole part
  // and leave "1".
  std::string text = fmt::format("{:.2f}", value);
  while (text.ends_with('0')) text.pop_back();
  while (text.ends_with('.')) text.pop_back();
  return text;
}

// The option has no value attribute, so the browser submits its text, which is the category name
// the filter compares.
std::string render_category_option(std::string_view category, bool selected) {
  return fmt::format("<option{}>{}</option>", selected ? " selected" : "", base::escape_html(category));
}

// When the current category isn't in the list, no option is marked here.
std::string render_category_select(const std::vector<std::string>& categories, std::string_view current) {
  std::string options;
  for (const std::string& category : categories) options += render_category_option(category, category == current);
  return options;
}

std::string render_flip_row(const FlipPick& pick, std::string_view trader_name) {
  const domain::FlipRow& row = pick.row;
  // Formatted once, because the copy value of the row and both action buttons must carry the same
  // price.
  const std::string price = base::escape_html(format_isk_2dp(row.buy_price));
  const std::string trader = base::escape_html(trader_name);
  std::string item = fmt::format(R"(<a href="/flips?type_id={}">{}</a> <span class="muted small">{}</span>)", row.type_id,
                                 base::escape_html(row.name), base::escape_html(row.category));
  if (row.bait) {
    item += R"( <span class="badge warn" title="Live spread is much wider than what it trades at: likely a bait )"
            R"(order. The margin shown is the realistic one.">check</span>)";
  }
  // Below one unit the budget doesn't cover the item: the quantity reads "over", and cost and
  // profit become dashes instead of zeros.
  bool sized = pick.quantity >= 1;
  std::string quantity = sized ? render_copy_quantity_button(pick.quantity)
                               : R"~(<span class="muted small" title="One unit is more than the per-item budget (Cap)">over</span>)~";
  // The arguments are numbered because the type id and price appear several times. A value added
  // in the middle shifts every later number, so the string and the list must change together.
  return fmt::format(
      R"(<tr data-key="{0}" data-copyv="{1}"><td>{2}</td><td class="num">{3}</td><td class="num">{4}</td>)"
      R"(<td class="num good">{5}</td><td class="num">{6:.1f}%</td><td class="num">{7}</td><td class="num">{8:.1f}</td>)"
      R"(<td class="num good"><b>{9}</b></td><td class="num">{10}</td><td class="num muted">{11}</td>)"
      R"(<td class="num good">{12}</td><td class="num muted">{13} / {14}</td><td class="{15}">{16:+.0f}%</td>)"
      R"(<td class="acts"><span class="a"><button type="button" class="mini ghost" data-open-type="{0}" )"
      R"~(data-open-char="{17}" data-price="{1}" title="Open the market in game and copy the buy price (Enter)">Open</button>)~"
      R"(<button type="button" class="mini ghost" data-mark="/flips/placed" data-type="{0}" data-price="{1}" )"
      R"(title="I've placed the buy order: hide this until my orders update">✓ Ordered</button></span></td></tr>)",
      row.type_id, price, item, render_price_copy_button(row.buy_price, "Copy buy price"),
      render_price_copy_button(row.sell_price, "Copy sell price"), base::format_compact_number(row.profit_per_unit),
      row.margin_pct, base::format_grouped_number(row.daily_volume, 0), pick.units_per_day,
      base::format_compact_number(pick.isk_per_day), quantity, sized ? base::format_compact_number(pick.cost) : "-",
      sized ? base::format_compact_number(pick.profit) : "-", row.buy_orders, row.sell_orders,
      trend_class(row.trend_7d_pct), row.trend_7d_pct, trader);
}

std::string render_flips_tab(const FlipScan* scan, const QueryMap& query) {
  if (!scan) return {};
  // Comes before everything else because the choice may store new filters, and every part below
  // must use the same set.
  const FlipFilters filters = choose_filters(query);
  const std::string search(base::trim(query_value(query, "q")));
  std::optional<double> wallet;
  if (auto pilot = wallet_pilot(scan->trader_name)) wallet = latest_wallet(pilot->character_id);

  std::vector<FlipPick> picks = domain::filter_flip_rows(scan->flips, filters, search, wallet, mine_types(*scan));
  std::vector<std::string> buying;
  // Only needed when hiding is on; otherwise no row was left out on that ground.
  if (filters.hide_mine) buying = names_being_bought(*scan, filters, search, wallet, picks);
  // A view into picks, not a copy, so picks must stay unchanged while the rows and summary are
  // built.
  std::span<const FlipPick> shown(picks.data(), std::min(picks.size(), MAX_FLIP_ROWS_SHOWN));

  std::string rows;
  for (const FlipPick& pick : shown) rows += render_flip_row(pick, scan->trader_name);
  if (shown.empty()) {
    rows = R"(<tr><td colspan="14" class="muted">Nothing matches these filters. Try a lower margin or volume.</td></tr>)";
  }
  std::string bar = render_flip_filter_bar(filters, search,
                                           render_category_select(scan_categories(*scan), filters.cat), buying);
  std::string summary = shown.empty() ? std::string() : render_summary(shown, *scan, filters, wallet);
  return fmt::format(R"({}<section class="panel"><header><h2>Flips</h2></header>{}{}<div class="scroll">)"
                     R"(<table class="sortable">{}<tbody>{}</tbody></table>{}</div></section>)",
                     render_figures(*scan, picks.size()), bar, summary, render_table_head(filters), rows,
                     render_notes(*scan));
}

}  // namespace brelvix::app
