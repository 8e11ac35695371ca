/*
 * Turns one costed item into the inspector's HTML. render_industry_inspector works out the run's
 * total and profit, then appends the sections in page order to a single string. The helpers above
 * it supply fragments that are already escaped, while format_blueprint_badge returns raw text that
 * its caller must escape. Nothing is stored between calls: the figures come from the item, the
 * scan result and the share passed in.
 */
#include "app/industry/item_inspector.hpp"

#include <iterator>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/industry/tab_markup.hpp"
#include "app/server/type_icons.hpp"
#include "base/format.hpp"
#include "base/unicode.hpp"
#include "domain/industry/item_figures.hpp"

namespace brelvix::app {
namespace {

using domain::CostedItem;
using domain::IndustryScanResult;

// Names beyond this number go into the title of one extra chip.
constexpr size_t CHIPS_SHOWN = 3;
constexpr std::string_view FORM_LINE = "\n          ";

// "Jita" of "Jita IV - Moon 4 - Caldari Navy Assembly Plant".
std::string materials_hub_word(const IndustryScanResult& result) {
  // The words are views into this string, so it has to be a named local that outlives them. A scan
  // without the station's name gives "hub"; a name with no words in it gives "Hub".
  const std::string name = domain::scan_name_or(result, result.materials_hub_station, "hub");
  std::vector<std::string_view> words = base::split_words(name);
  return base::escape_html(words.empty() ? std::string_view("Hub") : words.front());
}

std::string material_list(const CostedItem& item, const IndustryScanResult& result) {
  std::string list;
  for (const domain::CostLine& line : item.cost.lines) {
    // The figure is the price of the whole line, not of one unit: 200 units at 5 ISK make 1,000. A
    // price of zero means there is none to multiply, so the line says "not sold" where a 0 would
    // look like a free material.
    std::string value = line.unit_price > 0
                            ? base::format_compact_number(line.unit_price * static_cast<double>(line.quantity))
                            : std::string("not sold");
    fmt::format_to(std::back_inserter(list), "<dt>{} × {}</dt><dd>{}</dd>",
                   base::format_grouped_number(static_cast<double>(line.quantity), 0),
                   base::escape_html(domain::scan_name_or(result, line.type_id, "?")), value);
  }
  return list;
}

// Full coverage is tested first and gets its own sentence instead of a percentage.
std::string ore_line(const CostedItem& item) {
  if (item.all_from_ore) return "All of it can come from your own high-sec ore.";
  return base::format_whole_number(domain::ore_percent(item)) +
         "% of the material cost can come from your own high-sec ore.";
}

// The order decides which limit is named: the runs on owned copies come before the market, and the
// job slot is what remains when neither applies.
std::string limited_by(const CostedItem& item, const IndustryScanResult& result) {
  // The small addend absorbs floating-point rounding. With 10 copy units and a daily figure of
  // 9.9999999999, the sum passes 10 and the copies are still named as the limit. An item without
  // copy_units skips this case.
  if (item.copy_units && item.units_per_day + 0.000000001 >= static_cast<double>(*item.copy_units)) {
    return fmt::format("your copies' runs ({}, once)", base::format_count(*item.copy_units, "unit"));
  }
  if (item.market_limited) return base::escape_html(result.hub.name) + " volume";
  return "one job slot";
}

std::string skills_needed(const CostedItem& item) {
  std::string skills;
  for (const domain::SkillNeed& skill : item.skills) {
    fmt::format_to(std::back_inserter(skills), "{}{} {}", skills.empty() ? "" : ", ", skill.name, skill.level);
  }
  return base::escape_html(skills);
}

// An option without a value attribute submits its text, so the form's builder field carries the
// pilot's name. With no builders the select is empty and the browser sends no builder field.
std::string builder_options(const CostedItem& item) {
  std::string options;
  for (const std::string& name : item.builders) options += "<option>" + base::escape_html(name) + "</option>";
  return options;
}

}  // namespace

// Five names give three chips and a "+2" chip whose title lists the last two. Exactly three names
// give no extra chip.
std::string render_builder_chips(std::span<const std::string> names) {
  std::string chips;
  for (size_t at = 0; at < names.size() && at < CHIPS_SHOWN; ++at) {
    chips += R"(<span class="chip">)" + base::escape_html(names[at]) + "</span>";
  }
  if (names.size() > CHIPS_SHOWN) {
    // The remaining names are joined raw and escaped once, when they enter the title attribute.
    std::string rest;
    for (size_t at = CHIPS_SHOWN; at < names.size(); ++at) rest += (at == CHIPS_SHOWN ? "" : ", ") + names[at];
    fmt::format_to(std::back_inserter(chips), R"(<span class="chip" title="{}">+{}</span>)", base::escape_html(rest),
                   names.size() - CHIPS_SHOWN);
  }
  return chips;
}

// An owned blueprint takes precedence over a purchase price. The first entry of copies is the one
// shown, so the badge depends on how that list is ordered.
BlueprintBadge format_blueprint_badge(const CostedItem& item) {
  if (!item.copies.empty()) {
    const domain::OwnedBlueprint& best = item.copies.front();
    // A run count of -1 marks an original, which has no run limit; other values are the runs left
    // on a copy.
    if (best.runs == -1) return {best.owner + " · BPO", "good"};
    return {fmt::format("{} · BPC {}", best.owner, base::format_count(best.runs, "run")), "good"};
  }
  if (item.blueprint_price) return {"Buy " + base::format_compact_number(*item.blueprint_price), ""};
  return {"Buy", ""};
}

std::string render_industry_inspector(const CostedItem& item, const IndustryScanResult& result, double share) {
  const domain::CostBreakdown& cost = item.cost;
  const std::string hub = base::escape_html(result.hub.name);
  const std::string word = materials_hub_word(result);
  // The total and the profit are worked out once here, so the profit line agrees with its colour:
  // a value of 1,200,000 against costs of 1,000,000 gives 200,000.
  const double total = domain::run_cost(cost);
  const double profit = cost.output_value - total;
  const std::string who = item.builders.empty() ? std::string(R"(<span class="bad">Nobody yet</span>)")
                                                : render_builder_chips(item.builders);
  std::string html;
  auto out = std::back_inserter(html);
  fmt::format_to(out,
                 R"(<div class="insp-head">{}<div><h3>{}</h3>)"
                 R"(<p class="muted small">{} · {} per run · {} min a run · ME {} / TE {}</p></div></div>)",
                 type_icon_img(item.blueprint.product_id, 64, 44, false), base::escape_html(item.name),
                 base::escape_html(item.group_name), cost.units, base::format_whole_number(item.run_time / 60),
                 item.material_efficiency,
                 item.time_efficiency);
  fmt::format_to(out, R"({}<section><h4>One run <span>{} unit{}</span></h4><dl class="kv">)", LINE, cost.units,
                 cost.units == 1 ? "" : "s");
  fmt::format_to(out, "{}<dt>Materials ({})</dt><dd>{}</dd>", LINE, word, base::format_compact_number(cost.material_cost));
  fmt::format_to(out, "{}<dt>Job fee</dt><dd>{}</dd>", LINE, base::format_compact_number(cost.job_fee));
  fmt::format_to(out, "{}<dt>Hauling to {}</dt><dd>{}</dd>", LINE, word,
                 base::format_compact_number(cost.material_hauling));
  fmt::format_to(out, "{}<dt>Courier to {}</dt><dd>{}</dd>", LINE, hub,
                 base::format_compact_number(cost.product_hauling));
  fmt::format_to(out, "{}<dt>Broker + sales tax</dt><dd>{}</dd>", LINE, base::format_compact_number(cost.sales_fees));
  fmt::format_to(out, "{}<dt>Sells in {} for</dt><dd>{}</dd>", LINE, hub, base::format_compact_number(cost.output_value));
  // Breaking even counts as good, because the test is for costs strictly above the value. The
  // margin is a fraction, so 0.2 prints as 20.0%.
  fmt::format_to(out, R"({}<dt><b>Profit</b></dt><dd class="{}">{} ({:.1f}%)</dd></dl></section>)", LINE,
                 total > cost.output_value ? "bad" : "good", base::format_compact_number(profit),
                 domain::margin_of(cost) * 100);
  fmt::format_to(out, R"({}<section><h4>Materials at ME {}</h4><dl class="kv">{}</dl><p class="muted small">{}</p></section>)",
                 LINE, item.material_efficiency, material_list(item, result), ore_line(item));
  fmt::format_to(out, R"({}<section><h4>Market</h4><dl class="kv">)", LINE);
  fmt::format_to(out, "{}<dt>{} sold a day (30 days)</dt><dd>{}</dd>", LINE, hub,
                 base::format_grouped_number(item.daily_volume, 0));
  // The share is a fraction as well: 0.15 is shown as 15%.
  fmt::format_to(out, "{}<dt>Your share ({}%)</dt><dd>{:.1f} a day</dd>", LINE, base::format_whole_number(share * 100),
                 item.units_per_day);
  fmt::format_to(out, "{}<dt>Limited by</dt><dd>{}</dd>", LINE, limited_by(item, result));
  // The badge text contains an owner's name unescaped, so it is escaped at this point.
  fmt::format_to(out, "{}<dt>Blueprint</dt><dd>{}</dd></dl></section>", LINE,
                 base::escape_html(format_blueprint_badge(item).text));
  fmt::format_to(out, R"({}<section><h4>Who can build it</h4><p>{}</p><p class="muted small">Needs {}.</p></section>)",
                 LINE, who, skills_needed(item));
  fmt::format_to(out, R"({}<section><form method="post" action="/industry/plan" class="insp-actions">)", LINE);
  // The item is identified by its product's type id, not by the blueprint's, both here and for the
  // "Open in game" button.
  fmt::format_to(out, R"({}<input type="hidden" name="type_id" value="{}"><input type="hidden" name="action" value="add">)",
                 FORM_LINE, item.blueprint.product_id);
  fmt::format_to(out, R"({}<label class="muted small">Runs <input type="number" name="runs" value="{}" min="1"></label>)",
                 FORM_LINE, domain::runs_to_plan(item));
  fmt::format_to(out, R"({}<label class="muted small">Builder <select name="builder">{}</select></label>)", FORM_LINE,
                 builder_options(item));
  fmt::format_to(out, R"({}<button class="btn primary">+ Add to plan</button>)", FORM_LINE);
  // A button without a type submits its form, as "Add to plan" does. This one needs type="button"
  // so that a click doesn't also add runs to the plan; its data attributes hold the item and the
  // trader.
  fmt::format_to(out,
                 R"({}<button type="button" class="btn" data-open-type="{}" data-open-char="{}" )"
                 R"(title="Open its {} market in the trader's client">Open in game</button>)",
                 FORM_LINE, item.blueprint.product_id, base::escape_html(result.trader), hub);
  fmt::format_to(out, "{}</form></section>", LINE);
  return html;
}

}  // namespace brelvix::app
