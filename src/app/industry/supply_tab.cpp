/*
 * Works out what the build plan still needs and renders it as HTML panels: the plan, the shopping
 * list, the ore to reprocess, the courier contracts and the stock targets. The row helpers return
 * markup and hand their figures on through reference parameters, which ties them to an order:
 * plan_rows collects the materials and ore_rows the minerals that shopping_rows needs. The
 * products in the home hangars are then packed into contracts. The page is put together last,
 * because the figures at its top are totals that those helpers fill in.
 */
#include "app/industry/supply_tab.hpp"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include "app/industry/industry_page_prefs.hpp"
#include "app/industry/item_inspector.hpp"
#include "app/industry/pilot_read_gaps.hpp"
#include "app/number_texts.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "app/server/type_icons.hpp"
#include "base/format.hpp"
#include "base/numeric.hpp"
#include "base/unicode.hpp"
#include "core/app_db.hpp"
#include "domain/industry/courier_packing.hpp"
#include "domain/industry/item_figures.hpp"
#include "domain/industry/material_quantity.hpp"

namespace brelvix::app {
namespace {

using domain::CostedItem;
using domain::IndustryScanResult;

// Bounds the size of the page: only the first 250 items, in the scan's order, can be picked for a
// new target.
constexpr size_t TARGET_PICKER_ITEMS = 250;
constexpr std::string_view NONE = "\xE2\x80\x94";  // an em dash
// There is no condition on the job's status, so a product counts as soon as the archive holds a
// manufacturing job for it, finished or not.
constexpr const char* PRODUCTS_BUILT =
    "SELECT DISTINCT product_type_id FROM industry_jobs WHERE activity = 1 AND product_type_id IS NOT NULL";

// Looks a key up without inserting it. The fallback's type is taken from the map, not deduced, so
// callers can pass nullptr for a map of pointers. The value is returned as a copy.
template <class Map>
auto value_in(const Map& map, int64_t key, typename Map::mapped_type fallback) {
  auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

// Falls back to the id as text, so an unnamed type 34 shows as "34". The result is escaped
// already; escaping it again would garble names with special characters.
std::string name_of(const IndustryScanResult& result, int64_t id) {
  return base::escape_html(domain::scan_name_or(result, id, std::to_string(id)));
}

// The first word of the materials hub's name, or "the hub".
std::string hub_word(const IndustryScanResult& result) {
  // The words are views into this string, so it has to stay alive until the first one is copied
  // out: "Jita IV - Moon 4" gives "Jita".
  std::string name = domain::scan_name_or(result, result.materials_hub_station, "");
  std::vector<std::string_view> words = base::split_words(name);
  return base::escape_html(words.empty() ? std::string_view("the hub") : words.front());
}

// Never below 1, because target_rows divides by it; a blueprint that states 0 units would
// otherwise cause a division by zero.
int64_t units_per_run(const CostedItem& item) { return std::max<int64_t>(1, item.blueprint.product_qty); }

// The sums for the figures at the top of the page: ISK for profit and to_buy, m³ for to_haul,
// hours for slot_hours. plan_rows fills lines, profit and slot_hours, and shopping_rows fills the
// other two, so they are complete only after both have run.
struct Totals {
  size_t lines = 0;
  double profit = 0;
  double to_buy = 0;
  double to_haul = 0;
  double slot_hours = 0;
};

// A table cell with a one-button form. The fields are hidden inputs that the caller has already
// built as markup; they go in unescaped.
std::string remove_form(std::string_view action, std::string_view fields) {
  return fmt::format(R"(<td class="acts"><span class="a"><form method="post" action="{}" class="inline">{})"
                     R"(<button class="mini ghost">Remove</button></form></span></td>)",
                     action, fields);
}

// Renders the plan and, along the way, appends to materials what each line needs and adds to the
// totals. A line whose item isn't in the last scan counts as a line but adds no materials, profit
// or hours, since there is nothing to work them out from.
std::string plan_rows(const IndustryScanResult& result, const std::unordered_map<int64_t, const CostedItem*>& costed,
                      const std::vector<domain::PlanLine>& plan, std::vector<domain::BuildPlanLine>& materials,
                      Totals& totals) {
  std::string rows;
  auto out = std::back_inserter(rows);
  for (const domain::PlanLine& line : plan) {
    ++totals.lines;
    // The button sends the index stored with the line and not a counter of this loop. It is built
    // before the lookup because both kinds of row end with it.
    std::string remove =
        remove_form("/industry/plan", fmt::format(R"(<input type="hidden" name="action" value="remove"><input )"
                                                  R"(type="hidden" name="index" value="{}">)",
                                                  line.index));
    const CostedItem* item = value_in(costed, line.type_id, nullptr);
    if (!item) {
      fmt::format_to(out, R"(<tr class="dim"><td>{}</td><td class="num">{}</td><td colspan="5" class="muted">not in )"
                          R"(the last scan</td>{}</tr>)",
                     name_of(result, line.type_id), line.runs, remove);
      continue;
    }
    // Materials are passed on per line with its runs and the item's material efficiency;
    // quantities are added up later for the whole plan, so a material used by several lines ends
    // up as one entry on the shopping list.
    materials.push_back({item->blueprint.materials, line.runs, item->material_efficiency});
    // Run time is in seconds: 3 runs of 1,200 seconds make 1 hour.
    double hours = static_cast<double>(line.runs) * item->run_time / 3600;
    double profit = domain::run_profit(item->cost) * static_cast<double>(line.runs);
    totals.slot_hours += hours;
    totals.profit += profit;
    // Units are runs times units per run, multiplied so that a huge run count stops at the largest
    // number instead of overflowing. A profit of exactly 0 is shown as good.
    fmt::format_to(out,
                   R"(<tr><td>{} {}</td><td class="num">{}</td><td class="num">{}</td><td>{}</td><td>{}</td>)"
                   R"(<td class="num {}">{}</td><td class="num muted">{:.1f} h</td>{}</tr>)",
                   type_icon_img(item->blueprint.product_id, 32, 20, false), base::escape_html(item->name), line.runs,
                   grouped(base::saturating_mul(line.runs, units_per_run(*item))), base::escape_html(line.builder),
                   base::escape_html(format_blueprint_badge(*item).text), profit < 0 ? "bad" : "good", compact(profit),
                   hours, remove);
  }
  // The colspan of 8 matches the header cells given in render_supply_tab; the dim row above covers
  // the same eight with two cells, a span of 5 and the button cell. A new column means changing
  // each of them.
  if (plan.empty()) {
    rows = R"(<tr><td colspan="8" class="muted">Empty. Pick items on the Build list and press Add to plan.</td></tr>)";
  }
  return rows;
}

// Renders the ore at home and adds the minerals it yields to from_ore, which the shopping list
// later subtracts. The yield used is that of the best pilot for the ore in question, so different
// rows may name different pilots.
std::string ore_rows(const IndustryScanResult& result, std::map<int64_t, int64_t>& from_ore) {
  std::string rows;
  auto out = std::back_inserter(rows);
  for (const domain::HomeReprocessable& ore : result.home_reprocessables) {
    domain::ReprocessOutput output =
        domain::reprocess_portions(ore.quantity, ore.portion, ore.outputs, ore.best_net_yield);
    std::string minerals;
    for (const domain::MaterialQty& mineral : output.materials) {
      // A mineral not seen before starts at 0, and the yields of several ores add up: 100 from one
      // and 50 from another make 150.
      from_ore[mineral.material_id] = base::saturating_add(from_ore[mineral.material_id], mineral.qty);
      fmt::format_to(std::back_inserter(minerals), "{}{} {}", minerals.empty() ? "" : " · ", grouped(mineral.qty),
                     name_of(result, mineral.material_id));
    }
    // Without any output the row says how large a batch has to be, instead of leaving the cell
    // blank; the unused units are in the last column.
    if (minerals.empty()) {
      minerals = fmt::format(R"(<span class="muted">under one batch of {}</span>)", ore.portion);
    }
    fmt::format_to(out,
                   R"(<tr><td>{}</td><td class="num">{}</td><td>{}</td><td class="num">{:.1f}%</td>)"
                   R"(<td class="small">{}</td><td class="num muted">{}</td></tr>)",
                   name_of(result, ore.type_id), grouped(ore.quantity), base::escape_html(ore.best_pilot),
                   ore.best_net_yield * 100, minerals, grouped(output.remainder));
  }
  if (result.home_reprocessables.empty()) {
    // When some pilot's assets couldn't be read, the text speaks only of the hangars that could
    // be, since ore may lie in the others.
    rows = industry_read_left_out(result, domain::ASSETS_READ)
               ? R"(<tr><td colspan="6" class="muted">No ore in the home hangars that could be read.</td></tr>)"
               : R"(<tr><td colspan="6" class="muted">No ore in your home hangars.</td></tr>)";
  }
  return rows;
}

std::string reprocessor_rows(const IndustryScanResult& result) {
  std::string rows;
  for (const domain::Reprocessor& pilot : result.reprocessors) {
    // Pilots without the skill are left out of the table.
    if (pilot.reprocessing <= 0) continue;
    // Yield and tax are fractions, and the tax is taken off the yield by multiplying: a yield of
    // 0.70 with a tax of 0.05 leaves 0.95 x 0.70, shown as 66.5%.
    fmt::format_to(std::back_inserter(rows),
                   R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{:.1f}%</td>)"
                   R"(<td class="num">{:.2f}%</td><td class="num"><b>{:.1f}%</b></td></tr>)",
                   base::escape_html(pilot.name), pilot.reprocessing, pilot.reprocessing_efficiency, pilot.yield * 100,
                   pilot.tax * 100, (1 - pilot.tax) * pilot.yield * 100);
  }
  return rows;
}

// Compares the planned need with the stock at home and the expected minerals, and fills multibuy
// and the buying totals while writing the rows. Materials that are already covered keep a dimmed
// row, so the list shows the full need.
std::string shopping_rows(const IndustryScanResult& result, const std::map<int64_t, int64_t>& need,
                          const std::map<int64_t, int64_t>& from_ore, std::string& multibuy, Totals& totals) {
  std::string rows;
  auto out = std::back_inserter(rows);
  for (const auto& [type_id, needed] : need) {
    int64_t at_home = value_in(result.home_hangar, type_id, int64_t{0});
    int64_t ore = value_in(from_ore, type_id, int64_t{0});
    // A need of 1,000 with 300 at home and 500 from ore leaves 200 to buy; with 900 at home it
    // would be 0, not a negative number. The saturating sum matters here: an overflow could turn
    // negative and raise the amount to buy.
    int64_t buy = std::max<int64_t>(0, needed - base::saturating_add(at_home, ore));
    // A material without a price or a volume counts as 0: it stays on the list but adds nothing to
    // that total.
    double price = value_in(result.material_prices, type_id, 0.0);
    double cost = price * static_cast<double>(buy);
    double volume = value_in(result.volumes, type_id, 0.0) * static_cast<double>(buy);
    totals.to_buy += cost;
    totals.to_haul += volume;
    if (buy > 0) {
      // The line break goes before an entry and not after it, so the text has no empty last line.
      // Names are added raw, as the text is escaped once when the button is built.
      if (!multibuy.empty()) multibuy += '\n';
      multibuy += domain::scan_name_or(result, type_id, std::to_string(type_id)) + " " + std::to_string(buy);
    }
    fmt::format_to(out,
                   R"(<tr{}><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td>)"
                   R"(<td class="num">{}</td><td class="num">{}</td><td class="num">{}</td><td class="num muted">{}</td></tr>)",
                   buy == 0 ? R"( class="dim")" : "", name_of(result, type_id), grouped(needed), grouped(at_home),
                   ore < 1 ? std::string(NONE) : grouped(ore),
                   buy < 1 ? std::string(NONE) : "<b>" + grouped(buy) + "</b>",
                   base::format_grouped_number(price, 2), compact(cost), grouped(volume));
  }
  if (need.empty()) rows = R"(<tr><td colspan="8" class="muted">Nothing planned yet.</td></tr>)";
  return rows;
}

// Gives an empty set when the archive can't be opened or read. The Ready to ship panel then still
// works, with the products from the plan and the targets.
std::unordered_set<int64_t> products_built_before() {
  std::unordered_set<int64_t> products;
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return products;
  try {
    SQLite::Statement query(*db, PRODUCTS_BUILT);
    while (query.executeStep()) {
      if (std::optional<int64_t> product = column_integer(query, 0)) products.insert(*product);
    }
  } catch (const std::exception&) {
    // Returns a new empty set and not the part read before the failure, so the outcome doesn't
    // depend on where the query broke off.
    return {};
  }
  return products;
}

// Writes one row per packed contract, with the collateral and reward as copy buttons.
std::string contract_rows(const IndustryScanResult& result, const std::vector<domain::CourierLoad>& loads) {
  std::string rows;
  // The reward depends on the route and not on the load, so it is the same for each contract: 9
  // jumps at 1,000,000 ISK make 9,000,000. A negative jump count gives a reward of 0.
  const double reward = std::max(0, result.hub_jumps) * result.per_jump;
  for (size_t at = 0; at < loads.size(); ++at) {
    std::string contents;
    for (const domain::HaulLine& line : loads[at].items) {
      fmt::format_to(std::back_inserter(contents), "{}{} × {}", contents.empty() ? "" : " · ", grouped(line.count),
                     name_of(result, line.type_id));
    }
    fmt::format_to(std::back_inserter(rows),
                   R"(<tr><td>Contract {}</td><td class="small">{}</td><td class="num">{}</td><td class="num">{}</td>)"
                   R"(<td class="num">{}</td></tr>)",
                   at + 1, contents, grouped(loads[at].volume), render_copy_button(loads[at].collateral, "Copy the collateral"),
                   render_copy_button(reward, "Copy the reward"));
  }
  // Names the three ways an item can count as a product, since goods at home that meet none of
  // them don't appear here.
  if (loads.empty()) {
    rows = fmt::format(R"(<tr><td colspan="5" class="muted">None of your products are in {}. Products count once )"
                       R"(you've built them, planned them, or set a {} target.</td></tr>)",
                       industry_read_left_out(result, domain::ASSETS_READ) ? "the home hangars that could be read"
                                                                            : "your home hangars",
                       base::escape_html(result.hub.name));
  }
  return rows;
}

// Sets what is wanted against what is being built, on sale and at home, and turns the gap into
// runs. With 20 wanted, 5 on sale, 3 at home and one run of 10 being built, 18 are covered, 2 are
// short and one run is suggested.
std::string target_rows(const IndustryScanResult& result, const std::unordered_map<int64_t, const CostedItem*>& costed,
                        const std::map<int64_t, int64_t>& targets) {
  std::string rows;
  for (const auto& [type_id, wanted] : targets) {
    const CostedItem* item = value_in(costed, type_id, nullptr);
    int64_t building = 0;
    // Adds the pilots' figures for this item, which are in runs until the line after the loop
    // turns them into units.
    for (const domain::IndustryPilot& pilot : result.pilots) {
      building = base::saturating_add(building, value_in(pilot.building, type_id, int64_t{0}));
    }
    // For an item outside the last scan the units per run aren't known, so a run counts as one
    // unit here and in the suggestion below.
    if (item) building = base::saturating_mul(building, units_per_run(*item));
    int64_t on_sale = value_in(result.hub_sell_orders, type_id, int64_t{0});
    int64_t at_home = value_in(result.home_hangar, type_id, int64_t{0});
    int64_t have = base::saturating_add(base::saturating_add(building, on_sale), at_home);
    // Comparing before subtracting keeps a surplus from showing as a negative shortage.
    int64_t short_by = wanted > have ? wanted - have : 0;
    int64_t per_run = item ? units_per_run(*item) : 1;
    // Rounds up by testing the remainder: 25 short at 10 per run gives 2 + 1 = 3 runs. Adding
    // per_run - 1 before dividing would give the same, but could overflow for a very large target.
    int64_t runs = short_by / per_run + (short_by % per_run != 0 ? 1 : 0);
    std::string next = short_by == 0 ? std::string(R"(<span class="muted">nothing to do</span>)")
                                     : fmt::format(R"(<span class="badge warn">build {} run{}</span>)", runs,
                                                   runs == 1 ? "" : "s");
    // Remove uses the same address as setting a target and posts a quantity of 0 for the item.
    fmt::format_to(std::back_inserter(rows),
                   R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td>)"
                   R"(<td class="num">{}</td><td class="num{}">{}</td><td>{}</td>{}</tr>)",
                   name_of(result, type_id), wanted, on_sale, at_home, building, short_by >= 1 ? " warnc" : "", short_by,
                   next,
                   remove_form("/industry/target", fmt::format(R"(<input type="hidden" name="type_id" value="{}"><input )"
                                                               R"(type="hidden" name="qty" value="0">)",
                                                               type_id)));
  }
  if (targets.empty()) {
    rows = fmt::format(R"(<tr><td colspan="8" class="muted">No targets yet: set how many of an item you want listed in )"
                       R"({}.</td></tr>)",
                       base::escape_html(result.hub.name));
  }
  return rows;
}

// The four texts go in as markup, unescaped, so callers have to escape names before passing them;
// header_extra takes a button or form beside the title, or nothing.
std::string panel(std::string_view title, std::string_view sub, std::string_view header_extra, std::string_view body) {
  return fmt::format(R"(<section class="panel"><header><h2>{}</h2><span class="sub">{}</span>{}</header>{}</section>)",
                     title, sub, header_extra, body);
}

// Head and rows are finished cells and rows. Nothing checks that their column counts agree, so a
// change to a header here has to be made in the matching row helper as well.
std::string table(std::string_view head, std::string_view rows) {
  return fmt::format(R"(<div class="scroll"><table><thead><tr>{}</tr></thead><tbody>{}</tbody></table></div>)", head,
                     rows);
}

// The value class sets the style of the number: "big bad" and "big good" are used for the profit.
std::string kpi(std::string_view value, std::string_view label, std::string_view value_class = "big") {
  return fmt::format(R"(<div class="kpi"><div class="{}">{}</div><h3>{}</h3></div>)", value_class, value, label);
}

}  // namespace

// The button shows the shortened number but copies the whole one, since a contract field needs the
// amount in plain digits.
std::string render_copy_button(double value, std::string_view title) {
  return fmt::format(R"(<button type="button" class="mini" data-copy="{}" title="{}">{}</button>)", whole(value),
                     base::escape_html(title), compact(value));
}

// Each body is rendered into a string first and the page is joined at the end. That keeps the
// order in which the figures are computed apart from the order in which the panels appear.
std::string render_supply_tab(const IndustryScanResult& result) {
  std::unordered_map<int64_t, const CostedItem*> costed;
  // The map holds pointers into result.items, so it is valid only while the result is unchanged.
  // If two items share a product id, the later one wins.
  for (const CostedItem& item : result.items) costed.insert_or_assign(item.blueprint.product_id, &item);
  const std::vector<domain::PlanLine> plan = read_plan_lines();
  const std::map<int64_t, int64_t> targets = read_stock_targets();
  const std::string hub = base::escape_html(result.hub.name);

  Totals totals;
  std::vector<domain::BuildPlanLine> materials;
  // This call and the next two have to stay in this order: the first fills materials, the second
  // fills from_ore, and the shopping list reads both. Run earlier, it would list nothing or ask to
  // buy minerals the ore already gives.
  const std::string plan_body = plan_rows(result, costed, plan, materials, totals);
  std::map<int64_t, int64_t> from_ore;
  const std::string ore_body = ore_rows(result, from_ore);
  std::string multibuy;
  const std::string shopping_body =
      shopping_rows(result, domain::sum_build_materials(materials), from_ore, multibuy, totals);

  // A product is anything built before, planned or given a target. Without this filter the
  // materials lying in the home hangars would be offered for shipping too.
  std::unordered_set<int64_t> products = products_built_before();
  for (const domain::PlanLine& line : plan) products.insert(line.type_id);
  for (const auto& [type_id, wanted] : targets) products.insert(type_id);
  std::vector<domain::HaulLine> haul;
  std::vector<std::string> left_out;
  for (const auto& [type_id, stock] : result.home_hangar) {
    if (!products.contains(type_id)) continue;
    double volume = value_in(result.volumes, type_id, 0.0);
    // The volume is per unit, so a product over the limit can't fit a contract even singly: with a
    // load of 60,000 m³, a unit of 65,000 m³ goes to the note under the table. An unknown volume
    // counts as 0 and passes.
    if (volume > result.load_m3) {
      left_out.push_back(domain::scan_name_or(result, type_id, std::to_string(type_id)));
    } else if (stock > 0) {
      // The hub price goes along as the unit value, so the packing can keep to the collateral cap;
      // an item without a price counts as 0.
      haul.push_back({type_id, stock, volume, value_in(result.hub_prices, type_id, 0.0)});
    }
  }
  const std::vector<domain::CourierLoad> loads =
      domain::pack_courier_contracts(haul, result.load_m3, result.collateral_cap);

  std::string target_picker;
  // Stops at the end of the items or at the limit, whichever comes first.
  for (size_t at = 0; at < result.items.size() && at < TARGET_PICKER_ITEMS; ++at) {
    fmt::format_to(std::back_inserter(target_picker), R"(<option value="{}">{}</option>)",
                   result.items[at].blueprint.product_id, base::escape_html(result.items[at].name));
  }

  // An unknown distance becomes "? jumps" in the shipping note, while the haul figure at the top
  // drops its brackets altogether.
  const std::string jumps = result.home_to_materials_hub_jumps
                                ? base::format_count(*result.home_to_materials_hub_jumps, "jump")
                                : std::string("? jumps");
  const std::string hub_station =
      base::escape_html(domain::scan_name_or(result, result.materials_hub_station, "the materials hub"));
  const std::string ore_note =
      result.home_is_npc_station
          ? "Yield on Simple Ore Processing ores (Veldspar, Scordite, Pyroxeres, Plagioclase); the ore table uses each "
            "ore's own skill. Tax falls with standing toward the station's owner."
          : "Your build station is a player structure: these assume a 50% base and no tax. Its Reprocess window "
            "shows the real numbers.";
  // The names were collected raw and are escaped once, after joining. The note stays empty when
  // nothing was left out.
  std::string left_note;
  if (!left_out.empty()) {
    std::string names;
    for (const std::string& name : left_out) names += (names.empty() ? "" : ", ") + name;
    left_note = " Left out, bigger than one contract: " + base::escape_html(names) + ".";
  }
  // With nothing to buy there is no button. The line breaks survive inside the attribute, so the
  // copied text keeps one material per line.
  const std::string multibuy_button =
      multibuy.empty() ? std::string()
                       : fmt::format(R"(<span class="grow"></span><button type="button" class="btn sm primary" )"
                                     R"(title="Paste into the market's Multibuy window" data-copy="{}">Copy multibuy)"
                                     R"(</button>)",
                                     base::escape_html(multibuy));

  // From here on the page only joins finished parts; the totals must not change any more, or the
  // figures and the panels below would disagree.
  std::string page = R"(<div class="kpis">)";
  page += kpi(std::to_string(totals.lines), "Lines in the plan");
  page += kpi(compact(totals.profit), "Expected profit", totals.profit < 0 ? "big bad" : "big good");
  page += kpi(compact(totals.to_buy), "To buy at " + hub_word(result));
  page += kpi(grouped(totals.to_haul) + " m³",
              "To haul home" + (result.home_to_materials_hub_jumps ? " (" + jumps + ")" : std::string()));
  page += kpi(whole(totals.slot_hours) + " h", "Slot time");
  page += "</div>";
  page += R"(<div class="grid2 even">)";
  page += panel("Build plan", "add items from the Build list", "",
                table(R"(<th>Item</th><th class="num">Runs</th><th class="num">Units</th><th>Builder</th><th>Blueprint</th>)"
                      R"(<th class="num">Profit</th><th class="num">Time</th><th></th>)",
                      plan_body));
  // The multibuy button goes into the panel header, and the note on minerals follows the table
  // inside the same panel.
  page += panel("Shopping list", "minus your home hangars and the ore you'll reprocess", multibuy_button,
                table(R"(<th>Material</th><th class="num">Need</th><th class="num">At home</th><th class="num">From ore</th>)"
                      R"(<th class="num">Buy</th><th class="num">Price</th><th class="num">Cost</th><th class="num">m³</th>)",
                      shopping_body) +
                    R"(<p class="muted small body">Minerals you already own are still costed at the hub's price on the )"
                    R"(Build list: using them means not selling them.</p>)");
  page += "</div>";
  page += R"(<div class="grid2 even">)";
  // Two tables share this panel: the ore with the minerals it gives, then the pilots' yields,
  // followed by the note chosen by the kind of home station.
  page += panel("Ore at home",
                "what it gives with your best reprocessor at " +
                    base::escape_html(domain::scan_name_or(result, result.home_station, "your home station")),
                "",
                table(R"(<th>Ore</th><th class="num">Units</th><th>Best pilot</th><th class="num">Yield</th><th>Minerals</th>)"
                      R"(<th class="num">Left</th>)",
                      ore_body) +
                    table(R"(<th>Pilot</th><th class="num">Reprocessing</th><th class="num">Efficiency</th>)"
                          R"(<th class="num">Yield</th><th class="num">Station tax</th><th class="num">After tax</th>)",
                          reprocessor_rows(result)) +
                    R"(<p class="muted small body">)" + ore_note + "</p>");
  page += panel("Ready to ship",
                fmt::format("finished products at home, split into courier contracts ≤ {} m³ and ≤ {} collateral",
                            grouped(result.load_m3), compact(result.collateral_cap)),
                "",
                table(R"(<th></th><th>Contents</th><th class="num">m³</th><th class="num">Collateral</th>)"
                      R"(<th class="num">Reward</th>)",
                      contract_rows(result, loads)) +
                    fmt::format(R"(<p class="muted small body">Reward is your rate × {} from {} to {}. )"
                                R"(Your own hauler takes them from home first ({}).{}</p>)",
                                base::format_count(result.hub_jumps, "high-sec jump"), hub_station, hub, jumps,
                                left_note));
  page += "</div>";
  // The form for a new target sits in the header and posts to the same address as the Remove
  // buttons. Its smallest quantity is 1, because 0 is what removes a target. Without a known
  // trader the subtitle speaks of "The trader".
  page += panel(
      "Keep " + hub + " stocked",
      fmt::format("target listed · {}'s {} sell orders + at home + being built",
                  result.trader.empty() ? std::string("The trader") : base::escape_html(result.trader), hub),
      fmt::format(R"(<span class="grow"></span><form method="post" action="/industry/target" class="inline"><select )"
                  R"(name="type_id">{}</select><input type="number" name="qty" value="20" min="1"><button class="btn )"
                  R"(sm">Set target</button></form>)",
                  target_picker),
      table(R"(<th>Item</th><th class="num">Target</th><th class="num">On sale</th><th class="num">At home</th>)"
            R"(<th class="num">Building</th><th class="num">Short</th><th>Next step</th><th></th>)",
            target_rows(result, costed, targets)));
  return page;
}

}  // namespace brelvix::app
