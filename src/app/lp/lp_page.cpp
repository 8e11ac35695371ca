/*
 * Renders the LP page as HTML from the state of the last scan. `render_lp_screen` reads the
 * request, and `render_lp_page` copies the scan state, draws the bar with tabs and status, and
 * hands the result to one of three views. The buy and points views work from the same balance
 * plans, the offers view from the list of valued offers. Rows carry data attributes for the pilot,
 * the faction and whether the offer can be afforded, and each view ends with the filter script.
 */
#include "app/lp/lp_page.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/lp/lp_page_parts.hpp"
#include "app/lp/lp_scan.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "app/market/scan_runner.hpp"
#include "app/number_texts.hpp"
#include "base/format.hpp"
#include "base/numeric.hpp"
#include "base/text.hpp"
#include "domain/lp/lp_balance_plans.hpp"
#include "domain/market/market_numbers.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using base::format_compact_number;
using domain::LpScanResult;
using domain::ValuedLpOffer;

constexpr std::string_view FIRST_SCAN =
    R"(<section class="panel"><div class="body"><p>The first scan runs a minute after the app starts and every 30 minutes after that. Rescan starts one now.</p></div></section>)";

constexpr std::string_view NO_OFFERS_TO_VALUE =
    "The LP stores where your pilots hold points have no offers to value.";

// What listing one redemption brings in, less what it costs: 5 million against 3 million leaves 2
// million, and a loss is negative. The buy and points views both use it, so their profits agree.
double profit_per_redemption(const ValuedLpOffer& offer) {
  return offer.value.listing_revenue - lp_redemption_cost(offer.value);
}

// The pointer is null when the result doesn't know the corporation; the cell then stays empty.
std::string faction_of(const domain::LpCorporation* corporation) {
  return corporation ? escape_html(corporation->faction) : std::string();
}

std::string name_of(const domain::LpCorporation* corporation) {
  return corporation ? escape_html(corporation->name) : std::string();
}

// "{n} × " for two or more units a redemption.
std::string quantity_prefix(const ValuedLpOffer& offer) {
  return offer.quantity >= 2 ? fmt::format("{} × ", grouped(offer.quantity)) : std::string();
}

// `text` is put in as markup, so the caller escapes any name in it first.
std::string offer_link(const ValuedLpOffer& offer, std::string_view text) {
  return fmt::format(R"(<a href="/lp?tab=offers&amp;offer={}">{}</a>)", lp_offer_key(offer), text);
}

// Every holder's name between bars, or only those whose points pay for a redemption.
std::string holder_names(const ValuedLpOffer& offer, bool affording) {
  // The bars let a search for a whole name work: "|Ann|" isn't found in "|Anna|". With Ann
  // affording 0 and Bob 2, the full list is "|Ann|Bob|" and the affording one "|Bob|". With nobody
  // to name, a single bar remains.
  std::string names = "|";
  for (const domain::LpHolder& holder : offer.holders) {
    if (!affording || holder.affordable > 0) names += holder.pilot + "|";
  }
  return escape_html(names);
}

bool some_holder_affords(const ValuedLpOffer& offer) {
  return std::ranges::any_of(offer.holders, [](const domain::LpHolder& holder) { return holder.affordable > 0; });
}

// One pilot's rows carry only that pilot.
std::string pilot_row_attributes(const domain::LpCorporation* corporation, std::string_view pilot) {
  // The same name serves as holder and as affording pilot, and data-can is fixed at 1, so these
  // rows have the filter attributes that rows of the offers tab have.
  const std::string bars = escape_html(fmt::format("|{}|", pilot));
  return fmt::format(R"(data-faction="{}" data-has="{}" data-afford="{}" data-can="1")", faction_of(corporation), bars,
                     bars);
}

// What the scan couldn't read, so that no tab takes it for nothing: the pilots whose login or
// balances failed, then a line for each store whose offers couldn't be read, with why.
std::string unread_note(const LpScanResult& result) {
  // The notes are joined into one paragraph and escaped after the joining, so each is escaped
  // exactly once.
  std::string lines = result.notes.empty() ? std::string()
                                           : fmt::format(R"(<p class="summary warnc">{}</p>)",
                                                         escape_html(fmt::format("{}", fmt::join(result.notes, " "))));
  for (const auto& [id, corporation] : result.corporations) {
    // An empty error means there is nothing to report for this store.
    if (corporation.offers_error.empty()) continue;
    // A corporation without a name is shown by its id, so that the line still tells which store is
    // meant.
    const std::string name = corporation.name.empty() ? std::to_string(id) : corporation.name;
    const std::string line = fmt::format("Couldn't read the LP store of {}: {}", name, corporation.offers_error);
    lines += fmt::format(R"(<p class="summary warnc">{}</p>)", escape_html(line));
  }
  return lines;
}

// ---- What to buy ----------------------------------------------------------------------------

struct BuyLine {
  // Points into the local `plans` of `buy_view`, which must not be changed or moved while the
  // lines are in use.
  const domain::LpBalancePlan* plan;
  const ValuedLpOffer* offer;
  int64_t count;
  double profit() const { return static_cast<double>(count) * profit_per_redemption(*offer); }
};

std::string buy_view(const LpScanResult& result) {
  const std::string_view hub = result.hub.name;
  // Declared before `lines` and left alone afterwards, because the lines keep pointers to its
  // elements.
  const std::vector<domain::LpBalancePlan> plans = domain::group_lp_balances(result);
  std::vector<BuyLine> lines;
  for (const domain::LpBalancePlan& plan : plans) {
    for (const domain::LpPurchaseLine& line : plan.lines) lines.push_back({&plan, line.offer, line.count});
  }
  // The arguments are swapped to put the biggest profit first. The sort is stable, so purchases of
  // equal profit keep the order of the plans.
  std::ranges::stable_sort(lines, [](const BuyLine& a, const BuyLine& b) {
    return domain::total_order_less(b.profit(), a.profit());
  });

  std::unordered_map<int64_t, double> listed;  // units of each type so far
  std::string rows;
  double total = 0;
  for (const BuyLine& line : lines) {
    const ValuedLpOffer& offer = *line.offer;
    const domain::LpCorporation* corporation = lp_corporation_of(result, offer.corporation_id);
    const double count = static_cast<double>(line.count);
    std::string hand_in;
    for (const domain::LpRequiredItem& input : offer.inputs) {
      if (!hand_in.empty()) hand_in += ", ";
      // The hand-in is for the whole line: 5 units a redemption and 3 redemptions give 15. The
      // product is formed as a double, so large counts don't overflow an integer.
      hand_in += fmt::format("{} × {}", grouped(static_cast<double>(input.quantity) * count), input.name);
    }
    // A reference into the map, so the sum carries over to later lines of the same type, whichever
    // pilot or store they belong to. At 10 units a day, a first line of 20 units takes 2 days; a
    // second of 30 brings the sum to 50 and shows 5.
    double& units = listed[offer.type_id];
    units += static_cast<double>(offer.quantity) * count;
    const double per_day = offer.daily_volume * result.share;
    // An item without daily sales gets 0 instead of a division by zero, and its "Sells in" cell
    // shows a dash.
    const double days = per_day > 0 ? units / per_day : 0;
    // Half a day is shown as 1, so no purchase claims to sell in zero days.
    const double shown_days = std::max(days, 1.0);
    // The corporation or its station may be unknown; the sentence then uses general words.
    const std::string station =
        corporation && corporation->station ? *corporation->station : "a station of this corporation";
    // Plain text, unlike the name in the table cell, because it goes into the sentence that is
    // escaped as a whole further down.
    const std::string item = offer.quantity < 2 ? offer.name : fmt::format("{} × {}", grouped(offer.quantity), offer.name);
    const double isk = offer.value.isk_cost * count;
    const std::string isk_part = isk > 0 ? " + " + format_compact_number(isk) : std::string();
    const std::string hand_in_part = hand_in.empty() ? std::string() : fmt::format(" + {} bought in {}", hand_in, hub);
    const double profit = line.profit();
    const double isk_per_lp = lp_isk_per_lp(profit_per_redemption(offer), offer.lp_cost);
    // Built as plain text and escaped once, when it goes into data-best; escaping the parts here
    // would escape them twice. The LP total stops at the integer limit instead of overflowing. The
    // plural follows the rounded days: 1.4 gives "day", 1.6 gives "days".
    const std::string best = fmt::format(
        "{}: redeem {} × {} from {} at {} ({} LP{}{}), courier to {} and list for about {} profit ({} ISK/LP), "
        "selling over about {} day{}.",
        line.plan->pilot, grouped(line.count), item,
        corporation && !corporation->name.empty() ? corporation->name : std::string("this corporation"), station,
        grouped(base::saturating_mul(line.count, offer.lp_cost)), isk_part, hand_in_part, hub,
        format_compact_number(profit), lp_whole(isk_per_lp), lp_whole(shown_days),
        std::round(shown_days) == 1 ? "" : "s");
    // Only what is paid to the store and for the hand-in items, not the other costs of a sale.
    // With 2 million and 1 million a redemption, 3 redemptions show 9 million and "3 million each"
    // in the number format used here.
    const double bring_each = offer.value.isk_cost + offer.value.inputs_cost;
    // The arguments fill the placeholders by position across the joined literals. Moving a cell
    // means moving its arguments, and its heading in the table head below.
    rows += fmt::format(
        R"(<tr {} data-best="{}"><td><b>{}</b></td><td>{} <b>{} ×</b> {}{}</td><td>{}<div class="muted small">{}</div></td>)"
        R"(<td class="num">{}<div class="muted small">{} each</div></td><td class="num">{}<div class="muted small">{} each</div></td>)"
        R"(<td class="num">{}</td><td class="num"><b class="good">{}</b></td><td class="num">{}</td><td>{}</td></tr>)",
        pilot_row_attributes(corporation, line.plan->pilot), escape_html(best), escape_html(line.plan->pilot),
        lp_item_icon(offer.type_id), grouped(line.count), offer_link(offer, quantity_prefix(offer) + escape_html(offer.name)),
        hand_in.empty() ? "" : fmt::format(R"(<div class="muted small">hand in {}</div>)", escape_html(hand_in)),
        name_of(corporation), faction_of(corporation), grouped(base::saturating_mul(line.count, offer.lp_cost)),
        grouped(offer.lp_cost), bring_each * count > 0 ? format_compact_number(bring_each * count) : "-",
        format_compact_number(bring_each), lp_whole(isk_per_lp), format_compact_number(profit),
        days > 0 ? fmt::format("{} d", lp_whole(shown_days)) : "-", render_lp_store_cell(corporation));
    total += profit;
  }
  // Two different reasons for an empty table: the stores have offers but no balance buys a
  // profitable one, or there was nothing to value at all. The single cell spans the nine columns
  // of the head.
  if (lines.empty()) {
    rows = result.offers_to_value
               ? fmt::format(R"(<tr><td colspan="9" class="muted">None of your balances buys anything profitable that {} will take this week.</td></tr>)",
                             hub)
               : fmt::format(R"(<tr><td colspan="9" class="muted">{}</td></tr>)", NO_OFFERS_TO_VALUE);
  }
  // The share is a fraction, so 0.05 is shown as 5.
  const std::string share = lp_whole(result.share * 100);
  // The best-move paragraph gets text here only when there are no lines; otherwise it is left
  // empty and each row brings its own sentence in data-best. The hub's name fills six places in a
  // row, so a change to the wording may change how many `hub` arguments are needed.
  return fmt::format(
      R"(<section class="panel"><header><h2>What to buy</h2><span class="sub">the purchases worth making with the points you hold now, biggest profit first</span></header>)"
      R"({}{}<div class="lp-best"><span class="muted small">Best move</span><p data-lp-best>{}</p></div>)"
      R"(<p class="summary"><b data-lp-count>{}</b> <span data-lp-noun data-one="purchase" data-many="purchases">{}</span> · <b class="good">{}</b> profit in all. <span class="muted">Each balance goes to its best ISK/LP first, but never more than your {}% share of a week's {} sales; the rest goes to the next best offer. Profit is after the ISK and {}-bought items you hand in, courier both ways at your Industry rate, and listing fees. Steps: buy the hand-in items in {}, fly to the store, redeem, courier to {}, list with the trader.</span></p>)"
      R"(<div class="scroll"><table class="sortable" data-lp-table><thead><tr><th>Pilot</th><th>Buy</th><th>Corporation</th>)"
      R"(<th class="num" title="LP for every redemption on this line">LP total</th><th class="num" title="ISK paid to the store plus the hand-in items at {} prices">ISK to bring</th>)"
      R"(<th class="num">ISK/LP</th><th class="num">Profit</th><th class="num" title="Days to sell it all at your share of {}">Sells in</th><th>Store</th></tr></thead>)"
      R"(<tbody>{}</tbody></table></div></section>{})",
      render_lp_filter_bar(result), unread_note(result), lines.empty() ? "Nothing to buy right now." : "", lines.size(),
      base::noun_for(static_cast<int64_t>(lines.size()), "purchase"), format_compact_number(total), share, hub, hub, hub, hub, hub, hub, rows, LP_FILTER_SCRIPT);
}

// ---- All offers -----------------------------------------------------------------------------

const ValuedLpOffer* selected_offer(const LpScanResult& result, std::optional<int64_t> key) {
  // A key that matches no offer, as from a link to an offer that has since gone, is no error: the
  // choice falls to the first offer some pilot can afford, then to the first of all. Null comes
  // back only when there are no offers.
  if (key) {
    auto named = std::ranges::find_if(result.offers, [&](const ValuedLpOffer& offer) { return lp_offer_key(offer) == *key; });
    // Returns the address of the element in the result, not of a copy, because `offers_view` finds
    // the current row by comparing addresses.
    if (named != result.offers.end()) return &*named;
  }
  auto affordable = std::ranges::find_if(result.offers, some_holder_affords);
  if (affordable != result.offers.end()) return &*affordable;
  return result.offers.empty() ? nullptr : &result.offers.front();
}

std::string offer_row(const ValuedLpOffer& offer, const LpScanResult& result, bool current) {
  const domain::LpCorporation* corporation = lp_corporation_of(result, offer.corporation_id);
  // The same cost is taken off both revenues. With a cost of 2 million, 3 million from listing and
  // 1.5 million from buy orders, listing gains 1 million while selling at once loses half a
  // million.
  const double cost = lp_redemption_cost(offer.value);
  const double isk_per_lp = lp_isk_per_lp(offer.value.listing_revenue - cost, offer.lp_cost);
  const double instant_per_lp = lp_isk_per_lp(offer.value.instant_revenue - cost, offer.lp_cost);
  std::string isk = format_compact_number(offer.value.isk_cost);
  if (!offer.inputs.empty()) {
    // Adds the number of different hand-in items, not their units: two kinds of item read "+ 2
    // items".
    isk += fmt::format(" + {} item{}", offer.inputs.size(), lp_plural(static_cast<double>(offer.inputs.size())));
  }
  std::string chips;
  // At most three holders get a chip, in the order of the list. Further ones are still named in
  // data-has, so leaving them out here doesn't hide them from the attributes. A holder who can't
  // pay for one redemption is muted.
  for (size_t i = 0; i < offer.holders.size() && i < 3; ++i) {
    const domain::LpHolder& holder = offer.holders[i];
    chips += fmt::format(R"(<span class="chip{}">{} ×{}</span>)", holder.affordable > 0 ? "" : " muted",
                         escape_html(holder.pilot), grouped(holder.affordable));
  }
  // Small volumes keep one decimal, so 2.4 a day isn't shown as 2; from 10 up whole numbers do.
  const std::string daily = base::format_grouped_number(offer.daily_volume, offer.daily_volume < 10 ? 1 : 0);
  // data-daily carries the bare number with one decimal and no grouping, apart from the formatted
  // text in the cell. data-key matches the data-insp of the offer's template in `offers_view`.
  return fmt::format(
      R"(<tr data-key="{}" data-copyv="{}" data-can="{}" data-has="{}" data-afford="{}" data-faction="{}" data-daily="{:.1f}"{}>)"
      R"(<td>{} {}{}</td><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num"><b class="{}">{}</b></td>)"
      R"(<td class="num {}">{}</td><td class="num">{}</td><td class="num">{}</td><td><div class="ind-who">{}</div></td><td>{}</td></tr>)",
      lp_offer_key(offer), escape_html(offer.name), some_holder_affords(offer) ? "1" : "0", holder_names(offer, false),
      holder_names(offer, true), faction_of(corporation), offer.daily_volume, current ? R"( class="current")" : "",
      lp_item_icon(offer.type_id), quantity_prefix(offer), escape_html(offer.name), name_of(corporation),
      grouped(offer.lp_cost), isk, isk_per_lp < 0 ? "bad" : "good", lp_whole(isk_per_lp),
      instant_per_lp < 0 ? "bad" : "good", lp_whole(instant_per_lp), daily, grouped(offer.sellable), chips,
      render_lp_store_cell(corporation));
}

std::string offers_view(const LpScanResult& result, std::optional<int64_t> key) {
  const std::string_view hub = result.hub.name;
  const ValuedLpOffer* selected = selected_offer(result, key);
  std::string rows;
  std::string templates;
  for (const ValuedLpOffer& offer : result.offers) {
    // Compared by address, so the loop variable has to stay a reference; a copy would never equal
    // `selected`.
    rows += offer_row(offer, result, &offer == selected);
    // Every offer's inspector is rendered in advance. A browser doesn't display what is inside a
    // template, so these only add to the size of the page, one for each offer.
    templates += fmt::format(R"(<template data-insp="{}">{}</template>)", lp_offer_key(offer),
                             render_lp_offer_inspector(offer, result));
  }
  const std::string warnings = unread_note(result);
  // The selected offer's inspector is also written out directly, so the side panel has content
  // from the start. Without any offer the text tells unprofitable stores from stores with nothing
  // to value.
  const std::string inspector =
      selected ? render_lp_offer_inspector(*selected, result)
               : fmt::format(R"(<p class="muted body">{}</p>)", result.offers_to_value
                                                                   ? "Nothing profitable in your stores right now."
                                                                   : NO_OFFERS_TO_VALUE);
  // Both counts start as the full number of offers, since every row is written whatever the filter
  // boxes say. The listing fee is a fraction: 0.036 is shown as 3.60%.
  return fmt::format(
      R"(<div class="pv-split ind"><section class="panel"><div class="filterbar"><label><input type="checkbox" data-f="can" checked> Only what they can afford now</label>)"
      R"(<label>{} sells ≥ <input type="number" data-f="daily" value="1" step="0.5" style="width:4em">/day</label><input type="search" class="filter" data-f="q" placeholder="Filter items"></div>)"
      R"({}<p class="summary"><b data-lp-count>{}</b> shown of {} {} a profit in the stores where your pilots hold points, ranked by ISK per LP when listed in {}.)"
      R"( <span class="muted">{} price is the lowest ask, never above the 30-day average; fees {:.2f}%; hand-in items at {}'s lowest ask; courier at your Industry rate per high-sec jump from the store to {}. "A week" is your {}% share of {} sales for 7 days. Blueprint copies aren't valued (they don't sell on the market).</span></p>)"
      R"({}<div class="scroll"><table class="sortable" id="lp-list" data-lp-table><thead><tr><th>Item</th><th>Corporation</th><th class="num">LP</th>)"
      R"(<th class="num" title="ISK paid to the store, plus items handed in">+ ISK</th><th class="num" title="Profit per LP, listing in {}">ISK/LP</th>)"
      R"(<th class="num" title="Profit per LP, selling to {} buy orders now">Instant</th><th class="num">{} sold/day</th>)"
      R"(<th class="num" title="Redemptions your share of {} takes in a week">A week</th><th>Can buy</th><th>Nearest store</th></tr></thead>)"
      R"(<tbody>{}</tbody></table></div></section><aside class="inspector" id="lp-insp">{}</aside></div>{}{}{})",
      hub, render_lp_filter_bar(result), result.offers.size(), result.offers.size(),
      base::noun_for(static_cast<int64_t>(result.offers.size()), "offer that makes", "offers that make"), hub, hub,
      result.listing_fee * 100, hub, hub, lp_whole(result.share * 100), hub, warnings, hub, hub, hub, hub, rows,
      inspector, templates, LP_INSPECTOR_SCRIPT, LP_FILTER_SCRIPT);
}

// ---- Your points ----------------------------------------------------------------------------

std::string points_view(const LpScanResult& result) {
  const std::string_view hub = result.hub.name;
  // Unlike the buy view, each plan gets a row here even when it has no purchase, so every balance
  // in the plans is visible.
  const std::vector<domain::LpBalancePlan> plans = domain::group_lp_balances(result);
  std::string rows;
  int64_t total_points = 0;
  double total_profit = 0;
  for (const domain::LpBalancePlan& plan : plans) {
    const domain::LpCorporation* corporation = lp_corporation_of(result, plan.corporation_id);
    double profit = 0;
    int64_t used = 0;
    std::string spend;
    for (const domain::LpPurchaseLine& line : plan.lines) {
      const double line_profit = static_cast<double>(line.count) * profit_per_redemption(*line.offer);
      // Saturating arithmetic keeps a huge product at the integer limit, where plain
      // multiplication would be undefined behaviour.
      const int64_t line_lp = base::saturating_mul(line.count, line.offer->lp_cost);
      spend += fmt::format(R"(<div class="muted small">{} × {} · {} LP · {}</div>)", grouped(line.count),
                           offer_link(*line.offer, escape_html(line.offer->name)), grouped(line_lp),
                           format_compact_number(line_profit));
      profit += line_profit;
      used = base::saturating_add(used, line_lp);
    }
    if (plan.lines.empty()) {
      // An unreadable store is told apart from one with nothing to buy, so that a failed read
      // isn't taken for a lack of offers.
      spend = corporation && !corporation->offers_error.empty()
                  ? fmt::format(R"(<span class="bad">{}</span>)",
                                escape_html("Couldn't read this store's offers: " + corporation->offers_error))
                  : R"(<span class="muted">Nothing profitable you can afford yet.</span>)";
    }
    // Takes the corporation's first offer as its best, which depends on `result.offers` being
    // ranked by ISK per LP. It is looked up whether or not this pilot can afford it. A store
    // without offers gives 0, and both 0 and a loss show as a dash.
    auto first = std::ranges::find(result.offers, plan.corporation_id, &ValuedLpOffer::corporation_id);
    const double best = first == result.offers.end() ? 0 : lp_isk_per_lp(profit_per_redemption(*first), first->lp_cost);
    // A corporation missing from the result is shown by its id, so the balance doesn't lose its
    // label.
    rows += fmt::format(
        R"(<tr {}><td><b>{}</b></td><td>{}<div class="muted small">{}</div></td><td class="num">{}</td><td class="num">{}</td>)"
        R"(<td>{}</td><td class="num">{}</td><td class="num"><b class="good">{}</b></td><td>{}</td></tr>)",
        pilot_row_attributes(corporation, plan.pilot), escape_html(plan.pilot),
        corporation ? escape_html(corporation->name) : std::to_string(plan.corporation_id), faction_of(corporation),
        grouped(plan.loyalty_points), best > 0 ? lp_whole(best) : "-", spend, grouped(used),
        format_compact_number(profit), render_lp_store_cell(corporation));
    total_points = base::saturating_add(total_points, plan.loyalty_points);
    total_profit += profit;
  }
  // The totals cover all plans, whatever the filter later shows. The eight headings follow the
  // order of the cells in the row above.
  return fmt::format(
      R"(<section class="panel"><header><h2>Your points</h2><span class="sub">every balance, and the best way to spend it within a week of {} sales</span></header>)"
      R"(<p class="summary"><b>{}</b> LP across {} balance{} · worth <b class="good">{}</b> if you spend them this way and list in {}. )"
      R"(<span class="muted">Each line fills your {}% share of a week's {} sales before moving to the next best offer; points left over wait for next week. Pilots sharing a store share that market.</span></p>)"
      R"({}{}<div class="scroll"><table data-lp-table><thead><tr><th>Pilot</th><th>Corporation</th><th class="num">Points</th><th class="num">Best ISK/LP</th>)"
      R"(<th>Spend it on</th><th class="num">LP used</th><th class="num">Profit</th><th>Nearest store</th></tr></thead><tbody>{}</tbody></table></div></section>{})",
      hub, grouped(total_points), plans.size(), lp_plural(static_cast<double>(plans.size())),
      format_compact_number(total_profit), hub, lp_whole(result.share * 100), hub, render_lp_filter_bar(result),
      unread_note(result), rows, LP_FILTER_SCRIPT);
}

// ---- The frame ------------------------------------------------------------------------------

struct TabEntry {
  // The value of the `tab` parameter in the link, compared with what `lp_tab_word` returns.
  std::string_view word;
  std::string_view label;
};
// A further tab needs its entry here, its word in `lp_tab_word` and its branch in
// `render_lp_page`; without the second, its link would open "buy".
constexpr TabEntry TABS[] = {{"buy", "What to buy"}, {"offers", "All offers"}, {"points", "Your points"}};

std::string status_text(const LpScanState& state) {
  // The order decides what is seen: a running scan hides an earlier error, and an error hides the
  // time of the last result, though that result is still shown below the bar.
  if (state.running) return fmt::format(R"(<span class="muted">{}</span>)", escape_html(state.status));
  if (!state.error.empty()) return fmt::format(R"(<span class="bad">{}</span>)", escape_html(state.error));
  if (!state.result) {
    return R"(<span class="muted">No scan yet: Rescan reads your LP and the stores (about a minute the first time).</span>)";
  }
  return fmt::format(R"(<span class="muted small">Scanned {} · {}s</span>)",
                     escape_html(base::format_ymd_date(state.result->scanned_at)), lp_whole(state.result->elapsed_secs));
}

}  // namespace

std::string_view lp_tab_word(std::string_view tab) {
  // Anything unknown, including an empty text, becomes "buy", so only these three words reach the
  // links and the hidden form field. A returned "offers" or "points" is a view of the caller's
  // text and lives no longer than that.
  return tab == "offers" || tab == "points" ? tab : std::string_view("buy");
}

std::string render_lp_page(std::string_view tab, std::optional<int64_t> offer) {
  const std::string_view current = lp_tab_word(tab);
  // A copy: the result is never changed in place, so the render needs no lock and never holds
  // up the scan's status.
  const LpScanState state = scan_state_for_page(lock_lp_scan_state, LP_SCAN_ESI_DOWN);
  std::string links;
  for (const TabEntry& entry : TABS) {
    links += fmt::format(R"(<a class="tab{}" href="/lp?tab={}">{}</a>)", entry.word == current ? " on" : "", entry.word,
                         entry.label);
  }
  // While a scan runs the page reloads itself after 4 seconds. Each reload renders the state anew,
  // and the script is left out once the scan has stopped.
  std::string page = fmt::format(
      R"(<div class="ind-bar"><nav class="tabs">{}</nav><form method="post" action="/lp/rescan" class="inline"><input type="hidden" name="tab" value="{}"><button class="btn sm">Rescan</button></form>{}{}</div>)",
      links, current, status_text(state),
      state.running ? "<script>setTimeout(() => location.reload(), 4000);</script>" : "");
  // Without a result there is no view to draw, whichever tab was asked for; the bar above still
  // shows a running scan or its error.
  if (!state.result) return page + std::string(FIRST_SCAN);
  if (current == "offers") return page + offers_view(*state.result, offer);
  if (current == "points") return page + points_view(*state.result);
  return page + buy_view(*state.result);
}

std::string render_lp_screen(const ScreenRequest& request, const PilotSource&) {
  std::optional<int64_t> offer;
  // Without the parameter `offer` stays none, and the offers view picks a row by itself.
  if (request.query.contains("offer")) offer = base::parse_i64(query_value(request.query, "offer"));
  // A request without a tab passes an empty text, which `lp_tab_word` turns into "buy".
  return render_lp_page(request.tab.value_or(""), offer);
}

}  // namespace brelvix::app
