/*
 * Builds the page that the flips, deals, orders, staples and hauling tabs share: a status line,
 * links, a rescan form, the hub picker, an optional price chart and the body of one tab. The
 * screen functions reduce a request to a tab word and a type id and hand over to
 * render_flip_finder_page, which reads the scan slot under its lock and lets go before the slower
 * work. change_flip_hub stores another trade hub and starts a new scan for it.
 */
#include "app/market/flip_finder_page.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/market/deals_tab.hpp"
#include "app/market/flip_scan.hpp"
#include "app/market/flips_tab.hpp"
#include "app/market/haul_tab.hpp"
#include "app/market/market_fetch.hpp"
#include "app/market/my_orders_tab.hpp"
#include "app/market/staples_tab.hpp"
#include "app/prefs/core_prefs.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/name_resolution.hpp"
#include "domain/chart/sparkline.hpp"

namespace brelvix::app {
namespace {

// The chart's title says "30 days" as fixed text, so a change here needs one there too.
constexpr size_t CHART_DAYS = 30;
// "flips" is left out because it is the fallback. A word added here also needs its own branch in
// render_flip_finder_page, whose last branch would otherwise show it as the orders tab.
constexpr std::array<std::string_view, 4> OTHER_TAB_WORDS = {"deals", "orders", "staples", "haul"};

// The first case that holds wins: a running scan hides an earlier error, and an error hides the
// hub warning. Empty means that a result for the current hub is there. It reads the shared scan
// state, so the caller must hold the slot's lock.
std::string status_line(const FlipScanState& state, const domain::TradeHub& current) {
  if (state.running) return fmt::format("<p>{}</p>", base::escape_html(state.status));
  if (!state.error.empty()) {
    return fmt::format(R"(<p class="bad">{}</p>)", base::escape_html(core::with_esi_down_sentence_of_now(state.error)));
  }
  if (!state.result) {
    return fmt::format(
        "<p>No scan yet. Rescan downloads the {} order book. The background job also runs every 15 minutes.</p>",
        base::escape_html(current.region_name));
  }
  // This only warns: the Flips and Deals tabs still show the other hub's result below it.
  if (state.result->hub != current) {
    return fmt::format(R"(<p class="warnc">These results are for {}. Rescan to price {}.</p>)",
                       base::escape_html(state.result->hub.name), base::escape_html(current.name));
  }
  return {};
}

// Gives nothing without an ESI client. It may wait for the network, so render_flip_finder_page
// calls it after releasing the scan lock.
std::string chart_panel(int64_t type_id) {
  auto client = core::esi_client_public();
  if (!client) return {};
  core::StaticCacheDb cache = core::open_static_cache();
  const domain::TradeHub& hub = market_hub_from_db(core::app_db_path());
  std::vector<domain::MarketHistoryDay> days = fetch_market_history(cache, *client, hub.region_id, type_id);
  // The trim below cuts from the front, so the days must be in ascending order first: of 45 days
  // the oldest 15 go. The size check keeps `end() - CHART_DAYS` inside the vector.
  std::ranges::stable_sort(days, {}, &domain::MarketHistoryDay::date);
  if (days.size() > CHART_DAYS) days.erase(days.begin(), days.end() - CHART_DAYS);
  core::NameMap names = core::names_for_ids(*client, {type_id});
  auto named = names.find(type_id);
  // A type without a name is headed by its number, so the chart still appears.
  std::string name = named == names.end() ? std::to_string(type_id) : named->second;
  std::vector<domain::SparkPoint> points;
  points.reserve(days.size());
  for (const domain::MarketHistoryDay& day : days) points.push_back({day.date, day.average, day.lowest, day.highest});
  std::string chart = domain::render_sparkline(fmt::format("30 days in {} · {}", hub.region_name, name), points);
  return fmt::format(
      R"(<section class="panel"><header><h2>{}</h2></header><div class="scroll">{}<p class="muted small">Click an item )"
      R"(in the list to chart it. <a href="/market?type_id={}">Hub prices</a></p></div></section>)",
      base::escape_html(name), chart, type_id);
}

// Carries the current tab along in a hidden field. The select submits the form on change, and the
// button serves browsers without scripts.
std::string hub_form(std::string_view tab, const domain::TradeHub& current) {
  return fmt::format(
      R"(<form method="post" action="/flips/hub" class="inline" title="The station every market screen trades at: )"
      R"(flips, orders, selling, staples, LP and industry prices, fees"><input type="hidden" name="tab" value="{}">)"
      R"~(<label class="muted small">Trade hub <select name="station_id" onchange="this.form.submit()">{}</select>)~"
      R"(</label><noscript><button class="btn sm">Set</button></noscript></form>)",
      base::escape_html(tab), render_hub_select(domain::TRADE_HUBS, current));
}

std::optional<int64_t> query_type_id(const QueryMap& query) {
  if (!query.contains("type_id")) return std::nullopt;
  return base::parse_i64(query_value(query, "type_id"));
}

}  // namespace

// Matches exactly, including case, and turns anything else into "flips". The page therefore
// compares and prints only known words, whatever the request held.
std::string flip_finder_tab_word(std::string_view tab) {
  for (std::string_view word : OTHER_TAB_WORDS) {
    if (word == tab) return std::string(word);
  }
  return "flips";
}

std::string render_flip_finder_page(std::string_view requested_tab, std::optional<int64_t> type_id,
                                    const QueryMap& query) {
  const domain::TradeHub& current = market_hub_from_db(core::app_db_path());
  const std::string tab = flip_finder_tab_word(requested_tab);
  // The Flips and Deals bodies read the result in place, so the slot stays locked while they
  // are built; the other tabs do their own slow work and get it released.
  LockedFlipScan slot = lock_flip_scan();
  // A string of its own, so it stays usable once the lock is gone.
  std::string status = status_line(slot.state, current);
  // Points into the slot and is good only under the lock, which is why the branches that unlock
  // don't touch it.
  const FlipScan* scan = slot.state.result ? &*slot.state.result : nullptr;
  std::string body;
  if (tab == "flips") {
    body = render_flips_tab(scan, query);
  } else if (tab == "deals") {
    body = render_deals_tab(scan);
  } else if (tab == "haul") {
    slot.lock.unlock();
    body = render_haul_tab();
  } else {
    slot.lock.unlock();
    body = tab == "staples" ? render_staples_tab() : render_my_orders_tab();
  }
  // The haul, staples and orders branches have already unlocked, and unlocking a lock that isn't
  // held throws. The flips and deals branches unlock here, before the chart is fetched.
  if (slot.lock.owns_lock()) slot.lock.unlock();
  // A type id the game can't have is no type: it is never asked for or cached.
  std::string chart = type_id && *type_id >= 1 ? chart_panel(*type_id) : std::string();
  return fmt::format(
      "{}<p><a href=\"/flips\">Flips</a> · <a href=\"/flips?tab=deals\">Deals</a> · <a href=\"/flips?tab=staples\">"
      "Staples</a> · <a href=\"/flips?tab=haul\">Hauling</a> · <a href=\"/ticket\">Trade ticket</a>\n        "
      "<form method=\"post\" action=\"/flips/rescan\" class=\"inline\"><input type=\"hidden\" name=\"tab\" "
      "value=\"{}\"><button class=\"btn sm\">Rescan</button></form>\n        {}</p>{}{}",
      status, base::escape_html(tab), hub_form(tab, current), chart, body);
}

std::string render_flips_screen(const ScreenRequest& request, const PilotSource&) {
  std::string tab = request.tab && !request.tab->empty() ? *request.tab : "flips";
  return render_flip_finder_page(tab, query_type_id(request.query), request.query);
}

std::string render_orders_screen(const ScreenRequest& request, const PilotSource&) {
  return render_flip_finder_page("orders", query_type_id(request.query), request.query);
}

// True when the hub changed and a scan was started, false when the chosen hub was already set, and
// an error when it couldn't be stored. The old hub is read before storing, since afterwards there
// would be nothing to compare with.
std::expected<bool, std::string> change_flip_hub(int64_t station_id) {
  const domain::TradeHub& before = market_hub_from_db(core::app_db_path());
  auto stored = set_market_hub(station_id);
  if (!stored) return std::unexpected(stored.error());
  if (stored->get() == before) return false;
  start_flip_scan();
  return true;
}

std::string render_hub_option(const domain::TradeHub& hub, bool selected) {
  return fmt::format(R"(<option value="{}"{}>{}</option>)", hub.station_id, selected ? " selected" : "",
                     base::escape_html(hub.name));
}

// Selects by station id alone. If `current` isn't among the hubs, no option is marked and browsers
// show the first one.
std::string render_hub_select(std::span<const domain::TradeHub> hubs, const domain::TradeHub& current) {
  std::string options;
  for (const domain::TradeHub& hub : hubs) options += render_hub_option(hub, hub.station_id == current.station_id);
  return options;
}

}  // namespace brelvix::app
