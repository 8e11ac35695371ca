/*
 * Turns a finished industry scan into the HTML of the ranked build list with an inspector beside
 * it. The items are first cut to those worth listing, the selected one is picked from what is
 * left, and each listed row gets a template holding its inspector. From then on the script filters
 * and selects in the browser without asking the server. It relies on the data attributes written
 * by the row builder and the data-f names of the filter bar, so these have to change together.
 */
#include "app/industry/build_list.hpp"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/industry/industry_page_prefs.hpp"
#include "app/industry/item_inspector.hpp"
#include "app/industry/kinds_filter.hpp"
#include "app/number_texts.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/server/type_icons.hpp"
#include "base/format.hpp"
#include "domain/industry/item_figures.hpp"

namespace brelvix::app {
namespace {

using domain::CostedItem;
using domain::IndustryScanResult;

// Below this level an owned blueprint gets the research badge: 9 shows it, 10 doesn't.
constexpr int FULLY_RESEARCHED_ME = 10;

// Filters the rows by the bar's controls and swaps a clicked row's inspector in from its
// template. The shell's script marks remembered rows at load, so the selected row is marked
// again once it has run.
constexpr std::string_view PAGE_SCRIPT = R"~(<script>(function(){
var table=document.getElementById("ind-list"),insp=document.getElementById("ind-insp");
if(!table||!insp)return;
function control(name){return document.querySelector('[data-f="'+name+'"]');}
function value(name){var el=control(name);return el?el.value:"";}
function number(name){var v=value(name);return v===""?0:Number(v)||0;}
function ticked(name){var el=control(name);return !!(el&&el.checked);}
function filter(){
var can=ticked("can"),own=ticked("own"),daily=number("daily"),cat=value("cat"),q=value("q").toLowerCase(),
ore=number("ore"),kinds=number("kinds");
Array.prototype.forEach.call(table.tBodies[0].rows,function(row){var d=row.dataset;
row.hidden=(can&&d.can!=="1")||(own&&d.own!=="1")||(d.own!=="1"&&Number(d.daily)<daily)||(cat!==""&&cat!==d.cat)||
(ore>0&&Number(d.ore)<ore)||(kinds>0&&Number(d.kinds)>kinds)||(q!==""&&row.textContent.toLowerCase().indexOf(q)<0);});}
document.querySelectorAll("[data-f]").forEach(function(el){el.addEventListener("input",filter);});
filter();
function mark(row){table.querySelectorAll("tr.current").forEach(function(r){r.classList.remove("current");});row.classList.add("current");}
table.addEventListener("click",function(event){var row=event.target.closest("tr[data-key]");if(!row)return;
var template=document.querySelector('template[data-insp="'+row.getAttribute("data-key")+'"]');if(!template)return;
mark(row);insp.replaceChildren(template.content.cloneNode(true));});
var selected=table.querySelector("tr.current");
document.addEventListener("DOMContentLoaded",function(){if(selected)mark(selected);});
})();</script>)~";

// The kinds left visible, numbered; the first BUILD_LIST_CAP and those all from own ore.
std::vector<const CostedItem*> listed_items(const IndustryScanResult& result, const domain::TextSet& hidden) {
  // The pointers lead into result.items, so the result must outlive the list and its items must
  // not move.
  std::vector<const CostedItem*> listed;
  size_t visible = 0;
  for (const CostedItem& item : result.items) {
    if (kind_is_hidden(item, hidden)) continue;
    // The counter goes up for each visible item, listed or not, while hidden kinds were skipped
    // before it. With a cap of 3 and five visible items of which only the fifth is all from own
    // ore, the list is items 1, 2, 3 and 5.
    if (visible++ < BUILD_LIST_CAP || item.all_from_ore) listed.push_back(&item);
  }
  return listed;
}

// Prefers the item asked for, then the first one somebody can build, then the first of all; null
// only for an empty list. With no type asked for, the empty optional equals no id, and an item
// that was hidden or cut off isn't found either, so both go on to the second choice.
const CostedItem* selected_item(const std::vector<const CostedItem*>& listed, std::optional<int64_t> type_id) {
  auto asked = std::ranges::find_if(listed, [&](const CostedItem* item) { return type_id == item->blueprint.product_id; });
  if (asked != listed.end()) return *asked;
  auto buildable = std::ranges::find_if(listed, [](const CostedItem* item) { return !item->builders.empty(); });
  if (buildable != listed.end()) return *buildable;
  return listed.empty() ? nullptr : listed.front();
}

// Counts over the whole scan and not just the listed rows, so the number can be larger than the
// table. An item that only breaks even isn't counted.
size_t profitable_count(const IndustryScanResult& result, const domain::TextSet& hidden) {
  return static_cast<size_t>(std::ranges::count_if(result.items, [&](const CostedItem& item) {
    return item.cost.output_value > domain::run_cost(item.cost) && !item.builders.empty() &&
           !kind_is_hidden(item, hidden);
  }));
}

std::string category_options(const std::vector<const CostedItem*>& listed) {
  // The set sorts the names and drops repeats. Its views point into the items' own strings, which
  // outlive it.
  std::set<std::string_view> categories;
  for (const CostedItem* item : listed) categories.insert(item->category_name);
  std::string options;
  // Without a value attribute the option's text is its value, and the script compares that with
  // the row's data-cat.
  for (std::string_view category : categories) options += "<option>" + base::escape_html(category) + "</option>";
  return options;
}

std::string material_names(const CostedItem& item, const IndustryScanResult& result) {
  std::string names;
  for (const domain::CostLine& line : item.cost.lines) {
    if (!names.empty()) names += ", ";
    names += domain::scan_name_or(result, line.type_id, "?");
  }
  // Escaped once, after joining, because the text goes into a title attribute.
  return base::escape_html(names);
}

// Builds one table row. The cells must keep the order of the columns in table_head, and the data
// attributes carry the plain values the script filters by.
std::string row(const CostedItem& item, const IndustryScanResult& result, bool current) {
  const domain::CostBreakdown& cost = item.cost;
  const double total = domain::run_cost(cost);
  // Cost and output value are for a whole run and are divided by this for the unit figures: a run
  // costing 900 with output worth 1200 and 10 units shows a cost of 90 and a profit of 30. At
  // least 1, so there is no division by zero.
  const double units = static_cast<double>(std::max<int64_t>(1, cost.units));
  const std::string name = base::escape_html(item.name);
  const double ore = domain::ore_percent(item);
  std::string badge;
  // Without a copy there is no blueprint of the player's to research, so no badge.
  if (!item.copies.empty() && item.material_efficiency < FULLY_RESEARCHED_ME) {
    badge = fmt::format(
        R"( <span class="badge warn" title="Your blueprint is ME {0}: research it to cut materials">ME {0}</span>)",
        item.material_efficiency);
  }
  BlueprintBadge blueprint = format_blueprint_badge(item);
  std::string who = item.builders.empty() ? std::string(R"(<span class="bad small">nobody</span>)")
                                          : R"(<div class="ind-who">)" + render_builder_chips(item.builders) + "</div>";
  // The can and own marks are written as 1 or 0 because the script compares them with the text
  // "1". Profit is marked bad only when the run costs more than its output is worth, so breaking
  // even shows as good.
  return fmt::format(
      R"(<tr data-key="{}" data-copyv="{}" data-can="{}" data-own="{}" data-daily="{}" data-cat="{}" )"
      R"(data-kinds="{}" data-ore="{}"{}><td>{} {}{}</td>)"
      R"(<td{}>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num {}">{}</td><td class="num">{:.1f}%</td>)"
      R"(<td class="num" title="{}">{}</td><td class="num{}">{}%</td><td class="num">{}</td>)"
      R"(<td class="num"><b>{}</b></td><td>{}</td></tr>)",
      item.blueprint.product_id, name, item.builders.empty() ? 0 : 1, item.copies.empty() ? 0 : 1, whole(item.daily_volume),
      base::escape_html(item.category_name), cost.lines.size(), whole(ore), current ? R"( class="current")" : "",
      type_icon_img(item.blueprint.product_id, 32, 20, true), name, badge,
      blueprint.css_class.empty() ? std::string() : fmt::format(R"( class="{}")", blueprint.css_class),
      base::escape_html(blueprint.text), compact(total / units), compact(item.unit_price),
      total > cost.output_value ? "bad" : "good", compact((cost.output_value - total) / units),
      domain::margin_of(cost) * 100, material_names(item, result), cost.lines.size(),
      item.all_from_ore ? " good" : "", whole(ore), base::format_grouped_number(item.daily_volume, 0),
      compact(item.isk_per_day), who);
}

// The starting values count at once, as the script filters when it loads: only buildable items
// that sell at least 5 a day show. The daily minimum spares owned blueprints, so an item selling 3
// a day stays visible when its blueprint is owned. An empty materials field reads as 0, which
// means no limit. The categories arrive as finished option tags and must not be escaped again.
std::string filter_bar(const IndustryScanResult& result, const std::string& categories) {
  return fmt::format(
      R"(<div class="filterbar"><label class="check"><input type="checkbox" data-f="can" checked> Only what my )"
      R"(pilots can build</label><label class="check"><input type="checkbox" data-f="own"> Only blueprints I own)"
      R"(</label><label>{} sells ≥ <input type="number" data-f="daily" value="5">/day</label><label title="Tritanium, )"
      R"(Pyerite, Mexallon and Isogen: what Veldspar, Scordite, Pyroxeres, Plagioclase, Omber and Kernite give">)"
      R"(Materials <select data-f="ore"><option value="0">Any</option><option value="75">Mostly high-sec ore (75%+))"
      R"(</option><option value="100">Only high-sec ore</option></select></label><label>At most <input )"
      R"(type="number" data-f="kinds" value="" min="1" placeholder="any" size="4"> materials</label><label>Category )"
      R"(<select data-f="cat"><option value="">All</option>{}</select></label><input type="search" data-f="q" )"
      R"(class="filter" placeholder="Filter items"></div>)",
      base::escape_html(result.hub.name), categories);
}

std::string summary(const IndustryScanResult& result, size_t profitable, double share) {
  const std::string hub = base::escape_html(result.hub.name);
  // Share, fees and tax are fractions, turned into percent here: a cost index of 0.05 and a
  // facility tax of 0.01 give a job fee of (0.05 + 0.01 + 0.04) * 100 = 10.00%. A home station
  // without a known name is shown by its id.
  return fmt::format(
      R"(<p class="summary">{} your pilots can build at <b>{}</b>, ranked by ISK a day: one job slot )"
      R"(running all day, never more than {}% of what {} sells. <span class="muted">Materials at {} sell price; )"
      R"(products at {}'s lowest ask, never above the 30-day average; fees {:.2f}%; job fee {:.2f}% of EIV; courier )"
      R"({} a jump × {} per {} m³ (or per {} collateral).</span></p>)",
      base::format_count(static_cast<int64_t>(profitable), "profitable item"), base::escape_html(domain::scan_name_or(result, result.home_station, std::to_string(result.home_station))),
      whole(share * 100), hub, base::escape_html(domain::scan_name_or(result, result.materials_hub_station, "the materials hub")),
      hub,
      result.sales_fee * 100, (result.cost_index + result.facility_tax + 0.04) * 100, compact(result.per_jump),
      base::format_count(result.hub_jumps, "jump"), base::format_grouped_number(result.load_m3, 0), compact(result.collateral_cap));
}

std::string warning_line(const IndustryScanResult& result) {
  // No notes give no paragraph at all, so no empty warning line appears.
  if (result.notes.empty()) return {};
  std::string notes;
  for (const std::string& note : result.notes) notes += (notes.empty() ? "" : " ") + note;
  return R"(<p class="summary warnc">)" + base::escape_html(notes) + "</p>";
}

std::string table_head(const IndustryScanResult& result) {
  const std::string hub = base::escape_html(result.hub.name);
  // The numbered placeholder lets the one hub name fill several headings. The piece with the tilde
  // delimiter contains a closing bracket followed by a quote, which would end a plain raw string
  // too early.
  return fmt::format(
      R"(<thead><tr><th>Item</th><th>Blueprint</th><th class="num" title="Materials, job fee, hauling and {0} fees, )"
      R"(per unit">Cost/unit</th><th class="num">{0} sell</th><th class="num">Profit/unit</th><th class="num">Margin)"
      R"~(</th><th class="num" title="Different materials a run needs (hover a row for the list)">Mats</th>)~"
      R"(<th class="num" title="Share of the material cost your own high-sec ore can supply">Ore</th>)"
      R"(<th class="num">{0} sold/day</th><th class="num">ISK/day</th><th>Can build</th></tr></thead>)",
      hub);
}

}  // namespace

std::string render_build_list(const IndustryScanResult& result, std::optional<int64_t> type_id) {
  // The hidden kinds and the share are loaded at each rendering, so a changed setting shows
  // without a new scan. The same set goes to the filter, the list and the count, which keeps them
  // in agreement.
  const domain::TextSet hidden = load_hidden_kinds();
  const double share = load_industry_settings().share;
  const std::vector<const CostedItem*> listed = listed_items(result, hidden);
  const CostedItem* selected = selected_item(listed, type_id);
  std::string rows;
  std::string templates;
  for (const CostedItem* item : listed) {
    // Compares addresses, so at most one row is marked, and none when nothing is selected.
    rows += row(*item, result, item == selected);
    // The key matches the row's data-key, by which the script finds the template to copy on a
    // click.
    fmt::format_to(std::back_inserter(templates), R"(<template data-insp="{}">{}</template>)",
                   item->blueprint.product_id, render_industry_inspector(*item, result, share));
  }
  // The selected item's inspector is rendered a second time here, so the side panel is filled
  // before any click. The placeholder text appears only when the list is empty.
  std::string first = selected ? render_industry_inspector(*selected, result, share)
                               : std::string(R"(<div class="insp-empty muted">No items yet.</div>)");
  // The script goes last because it looks up the table and the inspector as soon as it runs and
  // gives up if either is missing. It is passed as an argument, since its braces would be read as
  // placeholders inside the format string.
  return fmt::format(
      R"(<div class="pv-split ind"><section class="panel">{}{}{}{}<div class="scroll"><table class="sortable" )"
      R"(id="ind-list">{}<tbody>{}</tbody></table></div></section><aside class="inspector" id="ind-insp">{}</aside>)"
      R"(</div>{}{})",
      render_kinds_filter(result.items, "build", hidden), filter_bar(result, category_options(listed)),
      summary(result, profitable_count(result, hidden), share), warning_line(result), table_head(result), rows, first,
      templates, PAGE_SCRIPT);
}

}  // namespace brelvix::app
