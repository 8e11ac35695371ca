/*
 * Filters the scan's costed items, sorts the survivors and turns them into one HTML panel. Each
 * survivor's figures are worked out once, and the sentence, the cards and the rows read those
 * shared records. The records point into the scan result, which has to outlive them. The sentence
 * and the first card take the front record without a check, so an empty list has to be answered
 * before they run.
 */
#include "app/industry/make_tab.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/industry/industry_page_prefs.hpp"
#include "app/industry/kinds_filter.hpp"
#include "app/industry/pilot_read_gaps.hpp"
#include "app/number_texts.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/server/type_icons.hpp"
#include "base/format.hpp"
#include "base/unicode.hpp"
#include "domain/industry/item_figures.hpp"

namespace brelvix::app {
namespace {

using domain::CostedItem;
using domain::IndustryScanResult;

constexpr double PAYS_BACK_SOON_DAYS = 3;
constexpr double ORE_REASON_SHARE = 0.75;
constexpr size_t FEW_MATERIALS = 4;
constexpr double GOOD_MARGIN = 0.2;
constexpr double BRISK_DAILY = 200;
constexpr double SMALL_CAPITAL = 20'000'000;
// Weighs one measure over ISK a day, so the ISK only breaks its ties.
constexpr double FIRST_MEASURE_WEIGHT = 1e12;

// The figures of one passing item that the sentence, the cards and the rows read.
struct Ranked {
  // Points into the scan result's `items`, so a record is valid only while that result lives and
  // its list is unchanged.
  const CostedItem* item;
  double margin;
  size_t materials;
  double capital;
  int64_t on_hand;
};

// Works on the first code point, not the first byte, so a name that starts with an accented letter
// isn't cut in half. Text that yields no character comes back unchanged.
std::string upper_first(std::string text) {
  char32_t first = 0;
  size_t length = base::decode_utf8_char(text, 0, first);
  if (length == 0) return text;
  return base::encode_utf8(std::u32string(1, base::to_uppercase(first))) + text.substr(length);
}

// Output must be worth strictly more than the run costs, so an item that breaks even fails even
// with the margin bar at 0. Any entry in the cost's `missing` list drops the item. The builder
// test is also what lets `best_move` and `row` call `builders.front()`.
bool passes(const CostedItem& item, const domain::MakeSettings& bar, double bp_max, const domain::TextSet& hidden) {
  const domain::CostBreakdown& cost = item.cost;
  // An owned blueprint passes at any price. Without one a price has to be known and at most
  // `bp_max`, so an unpriced blueprint fails; later code can therefore read `blueprint_price`
  // whenever `copies` is empty.
  bool blueprint = !item.copies.empty() || (item.blueprint_price && *item.blueprint_price <= bp_max);
  return !kind_is_hidden(item, hidden) && cost.output_value > domain::run_cost(cost) && cost.missing.empty() &&
         !item.builders.empty() && domain::margin_of(cost) >= bar.min_margin && item.daily_volume >= bar.min_daily &&
         blueprint;
}

std::vector<Ranked> ranked_items(const IndustryScanResult& result, const domain::MakeSettings& bar, double bp_max,
                                 const domain::TextSet& hidden) {
  std::vector<Ranked> ranked;
  for (const CostedItem& item : result.items) {
    if (!passes(item, bar, bp_max, hidden)) continue;
    ranked.push_back({&item, domain::margin_of(item.cost), item.cost.lines.size(), domain::capital_a_day(item),
                      domain::runs_on_hand(item, result.home_hangar)});
  }
  // Highest ISK a day first, with ties left in the scan's order. `best_move`, the first card and
  // the table's cut all depend on this order.
  std::ranges::stable_sort(ranked, std::greater<>(), [](const Ranked& r) { return r.item->isk_per_day; });
  return ranked;
}

std::string icon(const CostedItem& item, bool lazy) { return type_icon_img(item.blueprint.product_id, 32, 20, lazy); }

// The margin is kept as a fraction but edited as a percentage, so 0.15 appears as 15 in the field.
std::string controls(const IndustryScanResult& result, const domain::MakeSettings& bar, const domain::TextSet& hidden) {
  return render_kinds_filter(result.items, "make", hidden) +
         fmt::format(
             R"(<form method="post" action="/industry/make" class="filterbar"><label title="Thinner margins don't )"
             R"(make the list: a small price dip would wipe them out">Margin ≥ <input type="number" )"
             R"(name="min_margin_pct" value="{}" min="0" max="100" style="width:4em">%</label><label>{} sells ≥ )"
             R"(<input type="number" name="min_daily" value="{}" min="0" style="width:4em">/day</label><label>Show )"
             R"(<input type="number" name="shown" value="{}" min="5" max="250" style="width:4em"> items</label>)"
             R"(<button class="btn sm">Update</button></form>)",
             whole(bar.min_margin * 100), base::escape_html(result.hub.name), whole(bar.min_daily), bar.shown);
}

// Plain text, which `best_move` escapes with the rest of its sentence. The front entry of `copies`
// is the one named, and a `runs` of -1 marks an original.
std::string blueprint_phrase(const CostedItem& item) {
  if (!item.copies.empty()) {
    const domain::OwnedBlueprint& best = item.copies.front();
    if (best.runs == -1) return best.owner + " owns the blueprint";
    return fmt::format("{} has a {}-run copy", best.owner, best.runs);
  }
  if (std::optional<std::string> payback = domain::payback_time(item)) {
    return fmt::format("buy the blueprint for {} (pays back in {})", compact(*item.blueprint_price), *payback);
  }
  return "buy the blueprint";
}

std::string best_move(const Ranked& top, const IndustryScanResult& result) {
  const CostedItem& item = *top.item;
  int64_t runs = domain::runs_a_day(item);
  std::string materials;
  // Three cases by how much of a day's runs the hangar covers. At 10 runs a day, 10 or more on
  // hand means nothing to buy, 0 quotes the whole day's materials, and 4 says that 4 of those runs
  // are covered and prices only the rest.
  if (top.on_hand >= runs) {
    materials = "you already hold the materials";
  } else if (top.on_hand < 1) {
    materials = fmt::format("materials {} a day", compact(top.capital));
  } else {
    materials = fmt::format("you hold materials for {} of those runs, buy the rest ({})", top.on_hand,
                            compact(domain::materials_to_buy(item, result.home_hangar)));
  }
  // Escaping once at the end covers the item, pilot and hub names alike; escaping a piece earlier
  // would show its entities as text.
  return base::escape_html(fmt::format(
      "{}: build {} run{} of {} a day, about {} a day at {}% margin. {}; {}. {} sells {}/day.",
      item.builders.front(), runs, runs == 1 ? "" : "s", item.name, compact(item.isk_per_day), whole(top.margin * 100),
      upper_first(blueprint_phrase(item)), materials, result.hub.name, grouped(item.daily_volume)));
}

// The ranked item with the highest measure; on equal measures the later one.
const Ranked* best_by(const std::vector<Ranked>& ranked, const std::function<std::optional<double>(const Ranked&)>& measure) {
  const Ranked* best = nullptr;
  double best_value = 0;
  for (const Ranked& r : ranked) {
    std::optional<double> value = measure(r);
    // A measure without a value leaves the item out of the contest. `!best` lets the first value
    // win whatever its sign, which matters because the Simplest measure is far below zero and
    // `best_value` starts at 0.
    if (value && (!best || *value >= best_value)) {
      best = &r;
      best_value = *value;
    }
  }
  return best;
}

std::string card(std::string_view label, const Ranked& r, const std::string& value) {
  const CostedItem& item = *r.item;
  return fmt::format(
      R"(<a class="make-card" href="/industry?tab=build&amp;type_id={}"><span class="muted small">{}</span>)"
      R"(<span class="make-name">{} {}</span><b>{}</b><span class="muted small">{} a day · {}% · {}</span></a>)",
      item.blueprint.product_id, label, icon(item, false), base::escape_html(item.name), base::escape_html(value),
      compact(item.isk_per_day), whole(r.margin * 100), base::format_count(r.materials, "mat"));
}

// `ranked` must not be empty. The measures other than Ready now give a value for every item, so
// those picks can't be null and are read without a check.
std::string cards(const std::vector<Ranked>& ranked) {
  std::string html = card("Most ISK a day", ranked.front(), compact(ranked.front().item->isk_per_day));
  const Ranked* margin = best_by(ranked, [](const Ranked& r) { return r.margin; });
  html += card("Best margin", *margin, whole(margin->margin * 100) + "%");
  // Fewer materials is better, so the count is subtracted. With 3 materials and 50 million a day
  // the measure is about -2.99995e12, which beats 4 materials at 900 million, about -3.9991e12;
  // ISK decides only between equal counts.
  const Ranked* simplest = best_by(ranked, [](const Ranked& r) {
    return r.item->isk_per_day - FIRST_MEASURE_WEIGHT * static_cast<double>(r.materials);
  });
  html += card("Simplest", *simplest, base::format_count(simplest->materials, "material"));
  const Ranked* ore = best_by(ranked, [](const Ranked& r) {
    return std::round(100 * r.item->ore_share) * FIRST_MEASURE_WEIGHT + r.item->isk_per_day;
  });
  html += card("Most from your ore", *ore, whole(domain::ore_percent(*ore->item)) + "% ore");
  const Ranked* ready = best_by(ranked, [](const Ranked& r) -> std::optional<double> {
    if (r.on_hand < 1) return std::nullopt;
    return r.item->isk_per_day;
  });
  // Null when no item has materials for even one run, and then the card is left out.
  if (ready) html += card("Ready now", *ready, base::format_count(ready->on_hand, "run") + " on hand");
  // The floor of 1 ISK keeps an item with no capital from dividing by zero. An item making 30
  // million a day on 60 million of materials gives 0.5, shown as 50% a day.
  auto return_on_isk = [](const Ranked& r) { return r.item->isk_per_day / std::max(1.0, r.capital); };
  const Ranked* returns = best_by(ranked, return_on_isk);
  html += card("Best return on ISK", *returns, whole(return_on_isk(*returns) * 100) + "% a day");
  return html;
}

std::string chip(std::string_view text) { return R"(<span class="chip">)" + base::escape_html(text) + "</span>"; }

std::string reasons(const Ranked& r) {
  const CostedItem& item = *r.item;
  std::string html;
  // An owned blueprint rules out the payback chip. Otherwise a 60 million blueprint for an item
  // making 25 million a day takes 2.4 days and gets one, while a 100 million one takes 4 and
  // doesn't.
  if (!item.copies.empty()) {
    const domain::OwnedBlueprint& best = item.copies.front();
    html += chip(best.runs == -1 ? best.owner + " owns the BPO" : fmt::format("{} has a {}-run copy", best.owner, best.runs));
  } else if (std::optional<std::string> payback = domain::payback_time(item);
             payback && *item.blueprint_price / item.isk_per_day <= PAYS_BACK_SOON_DAYS) {
    html += chip("blueprint pays back in " + *payback);
  }
  if (r.on_hand > 0) html += chip(fmt::format("materials on hand for {} run{}", r.on_hand, r.on_hand == 1 ? "" : "s"));
  if (item.all_from_ore) {
    html += chip("all from your own ore");
  } else if (item.ore_share >= ORE_REASON_SHARE) {
    html += chip(whole(domain::ore_percent(item)) + "% from your own ore");
  }
  if (r.materials < FEW_MATERIALS) html += chip("only " + base::format_count(r.materials, "material"));
  if (r.margin >= GOOD_MARGIN) html += chip(whole(r.margin * 100) + "% margin");
  if (item.daily_volume >= BRISK_DAILY) html += chip(fmt::format("sells {}/day", grouped(item.daily_volume)));
  if (r.capital <= SMALL_CAPITAL) html += chip(compact(r.capital) + " of materials a day");
  return html;
}

std::string blueprint_cell(const CostedItem& item) {
  if (!item.copies.empty()) {
    const domain::OwnedBlueprint& best = item.copies.front();
    return fmt::format(R"(<span class="good">{}</span>)",
                       best.runs == -1 ? std::string("owned") : "copy · " + base::format_count(best.runs, "run"));
  }
  std::string cell = "buy " + (item.blueprint_price ? compact(*item.blueprint_price) : std::string());
  if (std::optional<std::string> payback = domain::payback_time(item)) {
    cell += fmt::format(R"( <span class="muted small">· {} back</span>)", *payback);
  }
  return cell;
}

// Icons load lazily here, as the table can be long, while the cards ask for theirs at once.
// `reasons` and `blueprint_cell` return markup and go in unescaped.
std::string row(const Ranked& r) {
  const CostedItem& item = *r.item;
  return fmt::format(
      R"(<tr><td>{} <a href="/industry?tab=build&amp;type_id={}">{}</a><div class="make-why">{}</div></td><td>{}</td>)"
      R"(<td class="num"><b>{}</b></td><td class="num">{}%</td><td class="num">{}</td><td class="num{}">{}%</td>)"
      R"(<td class="num">{}</td><td class="num">{}</td><td>{}</td><td class="num">{}</td></tr>)",
      icon(item, true), item.blueprint.product_id, base::escape_html(item.name), reasons(r),
      base::escape_html(item.builders.front()), compact(item.isk_per_day), whole(r.margin * 100), r.materials,
      item.all_from_ore ? " good" : "", whole(domain::ore_percent(item)),
      r.on_hand < 1 ? std::string("-") : base::format_count(r.on_hand, "run"), compact(r.capital), blueprint_cell(item),
      grouped(item.daily_volume));
}

}  // namespace

std::string render_make_tab(const IndustryScanResult& result) {
  const domain::MakeSettings bar = load_make_settings();
  const double bp_max = load_slot_settings().bp_max;
  const domain::TextSet hidden = load_hidden_kinds();
  const std::string hub = base::escape_html(result.hub.name);
  const std::vector<Ranked> ranked = ranked_items(result, bar, bp_max, hidden);
  // This return is what lets the code below call `ranked.front()`. The controls are still shown,
  // so the player can lower the bar or bring back hidden kinds.
  if (ranked.empty()) {
    // Lowering the bar can't bring back a builder or a blueprint that wasn't read.
    const bool builders_left_out = industry_read_left_out(result, domain::SKILLS_READ) ||
                                   industry_read_left_out(result, domain::BLUEPRINTS_READ);
    return fmt::format(
        R"(<section class="panel">{}<div class="body"><p>Nothing passes the bar right now ({}% margin, {} a )"
        R"(day in {}, a blueprint you own or can buy). {}, or see the Build list for everything that makes a )"
        R"(profit.</p></div></section>)",
        controls(result, bar, hidden), whole(bar.min_margin * 100), whole(bar.min_daily), hub,
        builders_left_out ? "Some of your pilots' skills or blueprints couldn't be read (above): Rescan once they can be"
                          : "Lower the bar above");
  }
  const double share = load_industry_settings().share;
  std::string rows;
  // The cap applies to the table alone. The summary counts every passing item and the cards choose
  // among all of them, so a card can name an item that has no row.
  for (size_t at = 0; at < ranked.size() && at < static_cast<size_t>(bar.shown); ++at) rows += row(ranked[at]);
  return fmt::format(
      R"(<section class="panel"><header><h2>What to make</h2><span class="sub">the best items to build now, and )"
      R"(why</span></header>{}<div class="lp-best"><span class="muted small">Best move</span><p>{}</p></div>)"
      R"(<div class="make-cards">{}</div><p class="summary"><b>{}</b> {} the bar: at least {}% margin, )"
      R"({} sells {}+ a day, one of your pilots can build it, and you own the blueprint or it costs under {} )"
      R"((Slots tab). Ranked by ISK a day from one job slot at your {}% share of {}. <span class="muted">Prices )"
      R"(are from the last scan; "on hand" counts your home hangars only. Capital is the materials one slot uses in )"
      R"(a day.</span></p><div class="scroll"><table class="sortable" id="make-list"><thead><tr><th>Item and why</th>)"
      R"(<th>Builder</th><th class="num">ISK/day</th><th class="num">Margin</th><th class="num">Mats</th>)"
      R"(<th class="num">Ore</th><th class="num">On hand</th><th class="num" title="Materials one slot uses in a )"
      R"(day">Capital/day</th><th>Blueprint</th><th class="num">{} sold/day</th></tr></thead><tbody>{}</tbody>)"
      R"(</table></div></section>)",
      controls(result, bar, hidden), best_move(ranked.front(), result), cards(ranked), ranked.size(),
      base::noun_for(static_cast<int64_t>(ranked.size()), "item passes", "items pass"), whole(bar.min_margin * 100), hub,
      whole(bar.min_daily), compact(bp_max), whole(share * 100), hub, hub, rows);
}

}  // namespace brelvix::app
