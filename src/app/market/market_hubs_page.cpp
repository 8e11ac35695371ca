/*
 * Compares one item's prices across the trade hubs and renders the result as HTML. A request's q
 * and type_id feed a name search, and chosen_type then settles on one item or none. For a chosen
 * item, quote_section gets a public ESI client, runs the hub workers, names the item and turns
 * each result into a table row under the home region's chart. The search hits are listed below
 * whether or not an item was chosen. A missing client becomes a paragraph in the page, while an
 * error from the workers travels up to render_market_screen, which logs it and shows a simple
 * panel.
 */
#include "app/market/market_hubs_page.hpp"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "app/market/hub_quote_fetch.hpp"
#include "app/market/market_copy_buttons.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/log.hpp"
#include "domain/chart/sparkline.hpp"

namespace brelvix::app {
namespace {

// Also bounds the exact-name match in chosen_type, which looks only through these hits.
constexpr int64_t SEARCH_LIMIT = 8;
constexpr std::string_view DASH = "—";
constexpr std::string_view NO_DATA =
    R"(<span class="muted" title="ESI is down and Fuzzwork doesn't track this hub: see Last day">no data</span>)";
constexpr std::string_view FALLBACK_WARNING =
    R"(<p class="warnc small">ESI's market orders aren't answering (CCP's side), so Sell and Buy come from Fuzzwork )"
    R"(where it has them (Jita and Amarr only). Last day is the latest daily average trade price, region-wide.</p>)";

// An explicit type_id wins over the text and isn't checked against the hits. Otherwise the trimmed
// text must equal a hit's name apart from ASCII case: " tritanium" picks "Tritanium" even when
// other hits came back too.
std::optional<int64_t> chosen_type(std::string_view q, std::optional<int64_t> type_id,
                                   const std::vector<TypeHit>& hits) {
  if (type_id) return type_id;
  const std::string_view wanted = base::trim(q);
  for (const TypeHit& hit : hits) {
    if (base::equals_ignore_ascii_case(hit.name, wanted)) return hit.type_id;
  }
  // A partial name is enough when it leaves a single hit, but it needs at least two bytes: a lone
  // hit for "t" isn't quoted, one for "tr" is. With several hits and no exact name nothing is
  // quoted, and the player chooses from the rows.
  if (hits.size() == 1 && wanted.size() > 1) return hits.front().type_id;
  return std::nullopt;
}

std::string search_rows(const std::vector<TypeHit>& hits) {
  std::string rows;
  for (const TypeHit& hit : hits) {
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td><td><a href="/market?type_id={}">Quote</a></td></tr>)",
                        base::escape_html(hit.name), hit.type_id, hit.type_id);
  }
  return rows;
}

// Zero or a negative price counts as no price, so it gets the placeholder instead of a copy
// button.
std::string price_cell(const std::optional<double>& price, std::string_view tip, std::string_view placeholder) {
  if (price && *price > 0) return render_price_copy_button(*price, tip);
  return std::string(placeholder);
}

// The latest day that traded, with its low and high when the day has both.
std::string last_day_cell(const std::vector<domain::HubHistoryDay>& history) {
  // Searching from the back finds the latest day only while the history runs from oldest to
  // newest. Days without volume or average are passed over: volumes 5, 9, 0 pick the middle day.
  auto day = std::find_if(history.rbegin(), history.rend(),
                          [](const domain::HubHistoryDay& d) { return d.volume > 0 && d.average > 0; });
  if (day == history.rend()) return std::string(DASH);
  std::string range;
  if (day->lowest && day->highest) {
    range = fmt::format(", low {} – high {}", base::format_grouped_number(*day->lowest, 2),
                        base::format_grouped_number(*day->highest, 2));
  }
  // The ~ delimiter is needed because the text has a parenthesis followed by a quote after "whole
  // region", which would end a plain raw string early.
  return fmt::format(R"~(<span title="Average trade price on {}{} (whole region)">{}</span>)~",
                     base::escape_html(day->date), range,
                     render_price_copy_button(day->average, "Copy the last day's average"));
}

std::string quote_row(const domain::HubQuote& quote, bool without_data) {
  // Covers only Sell and Buy; last_day_cell chooses its own dash.
  const std::string_view placeholder = without_data ? NO_DATA : DASH;
  return fmt::format(
      R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td>)"
      R"(<td class="num">{}</td></tr>)",
      base::escape_html(quote.name), price_cell(quote.sell, "Copy the sell price", placeholder),
      price_cell(quote.buy, "Copy the buy price", placeholder), last_day_cell(quote.history),
      base::format_grouped_number(quote.daily_volume, 0));
}

// The home region's 30 days, when the home hub was quoted.
std::string home_chart(const std::vector<domain::HubQuote>& quotes) {
  const domain::TradeHub& home = market_hub_from_db(core::app_db_path());
  auto quote = std::ranges::find(quotes, home.station_id, &domain::HubQuote::station_id);
  if (quote == quotes.end()) return {};
  std::vector<domain::SparkPoint> points;
  points.reserve(quote->history.size());
  for (const domain::HubHistoryDay& day : quote->history) {
    // A day without a low or high uses its average there, so an average of 10 with neither bound
    // gives 10 for all three values.
    points.push_back({day.date, day.average, day.lowest.value_or(day.average), day.highest.value_or(day.average)});
  }
  return domain::render_sparkline(fmt::format("30 days in {}", home.region_name), points);
}

std::expected<std::string, std::string> quote_section(int64_t type_id) {
  auto client = core::esi_client_public();
  // Returned as content rather than as an error, so the search form and the hits still appear.
  if (!client) return std::string(R"(<p class="bad">Couldn't reach ESI.</p>)");
  auto results = run_hub_quote_workers(domain::hub_region_map(), *client, type_id);
  if (!results) return std::unexpected(results.error());

  core::NameMap names = core::names_for_ids(*client, {type_id});
  auto named = names.find(type_id);
  // An item whose name wasn't found is headed by its id, such as "34".
  const std::string name = named == names.end() ? std::to_string(type_id) : named->second;

  std::unordered_set<int64_t> without_data;
  bool any_fallback = false;
  std::vector<domain::HubQuote> quotes;
  quotes.reserve(results->size());
  for (HubQuoteResult& result : *results) {
    any_fallback = any_fallback || result.used_fallback;
    // Both prices must be missing: a fallback hub with just a sell price keeps the plain dash for
    // buy. The result has to be examined here, before its quote is moved out below.
    if (result.used_fallback && !result.quote.sell && !result.quote.buy) without_data.insert(result.quote.station_id);
    quotes.push_back(std::move(result.quote));
  }
  std::optional<double> spread = domain::pick_best_hubs(quotes);
  // A spread of 12.34 reads "12.3% before fees".
  const std::string spread_text = spread ? fmt::format("{:.1f}% before fees", *spread) : "no haul";
  std::string rows;
  for (const domain::HubQuote& quote : quotes) rows += quote_row(quote, without_data.contains(quote.station_id));
  // The warning, chart and rows go in as finished markup; escaping them here would show their tags
  // as text.
  return fmt::format(
      "<h3>{}</h3><p>{}</p>{}{}<p class=\"muted small\">Click a price to copy it, then paste it into the order with "
      "Ctrl+V.</p><table><thead><tr><th>Hub</th><th class=\"num\">Sell</th><th class=\"num\">Buy</th><th "
      "class=\"num\" title=\"Average trade price on the latest day with trades (region-wide, from ESI's daily "
      "history)\">Last day</th><th class=\"num\">Daily volume</th></tr></thead><tbody>{}</tbody></table>",
      base::escape_html(name), base::escape_html(spread_text), any_fallback ? FALLBACK_WARNING : "",
      home_chart(quotes), rows);
}

}  // namespace

std::expected<std::string, std::string> render_market_hubs_page(std::string_view q, std::optional<int64_t> type_id) {
  const std::vector<TypeHit> hits = search_market_types(q, SEARCH_LIMIT);
  std::string quote;
  if (std::optional<int64_t> item = chosen_type(q, type_id, hits)) {
    auto section = quote_section(*item);
    if (!section) return std::unexpected(section.error());
    quote = std::move(*section);
  }
  return fmt::format(
      "<section class=\"panel\"><header><h2>Market hubs</h2></header><div class=\"scroll\">\n        "
      "<form method=\"get\" action=\"/market\"><input name=\"q\" value=\"{}\" placeholder=\"Item name\">\n        "
      "<button class=\"btn sm\">Find</button></form>\n        {}\n        <table><tbody>{}</tbody></table>\n        "
      "</div></section>",
      base::escape_html(q), quote, search_rows(hits));
}

std::string render_market_screen(const ScreenRequest& request, const PilotSource&) {
  std::optional<int64_t> type_id;
  // A type_id that doesn't parse leaves the choice to q.
  if (request.query.contains("type_id")) type_id = base::parse_i64(query_value(request.query, "type_id"));
  auto page = render_market_hubs_page(query_value(request.query, "q"), type_id);
  if (page) return std::move(*page);
  core::log("brelvix::market")->warn("market hubs: {}", page.error());
  return simple_panel("Market hubs", fmt::format(R"(<p class="bad">Couldn't start the hub lookups: {}</p>)",
                                                 base::escape_html(page.error())));
}

}  // namespace brelvix::app
