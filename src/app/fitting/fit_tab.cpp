/*
 * Renders the Fit tab as HTML from an EFT text, a pilot and the upgrade options. The entry point
 * loads the dogma tables, resolves the text, gives the fit the pilot's skills, and only then
 * computes resources, capacitor and damage, which all read one shared DogmaFit. The upgrades
 * section does its own search on the same fit and compares before and after through lists of stat
 * rows that are matched by position. Failures in loading, resolving or the pilot come back as the
 * error sentence; unknown names only add a warning.
 */
#include "app/fitting/fit_tab.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/fitting/dogma_load.hpp"
#include "app/fitting/pilot_fit_skills.hpp"
#include "base/format.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/required_skills.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using domain::FitStats;

constexpr std::string_view BREAK = "\n        ";

struct ActivityTexts {
  std::string_view label;
  std::string_view weights;
};

// The weights are text for the footnote under the upgrades; nothing here calculates with them, so
// they have to be kept in step with the scoring by hand. Each set adds up to 100%. Any activity
// other than PvP and mining gets the PvE texts.
ActivityTexts activity_texts(domain::FitActivity activity) {
  switch (activity.value) {
    case domain::FitActivity::pvp:
      return {"PvP", "30% EHP, 30% DPS, 15% speed, 10% align time, 10% weapon range, 5% signature"};
    case domain::FitActivity::mining: return {"Mining", "70% mining yield, 20% EHP, 10% align time"};
    default:
      return {"PvE (missions, ratting, sites)",
              "35% DPS, 35% repairs per second (resists included), 15% capacitor, 15% weapon range"};
  }
}

// The number of decimals is itself a format argument: 12.34 with 1 gives "12.3".
std::string fixed(double value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

// "+12.3%" for a rise, "-4.0%" for a fall.
std::string percent_change(double fraction) { return fmt::format("{}{}", fraction > 0 ? "+" : "", fixed(fraction * 100, 1)) + "%"; }

// The change as a fraction of the old value: 200 to 250 gives 0.25. An old value of practically
// zero gives 0, since there is nothing to divide by, so a stat that starts from nothing counts as
// unchanged.
double relative(double before, double after) { return std::abs(before) < 1e-9 ? 0 : (after - before) / before; }

// The small tolerance keeps a fit that uses exactly all of a resource from turning red through
// floating-point rounding in the sum.
std::string resource_row(std::string_view label, double used, double output, std::string_view unit) {
  return fmt::format(R"(<tr><td>{}</td><td class="num {}">{} / {} {}</td></tr>)", label,
                     used > output + 1e-9 ? "bad" : "", fixed(used, 1), fixed(output, 1), unit);
}

// Missing skills don't stop the page: the line lists them, and the figures are still worked out
// with the skills the pilot has.
std::string pilot_line(const domain::DogmaTables& tables, std::string_view label,
                       const std::map<int64_t, int32_t>& missing) {
  std::string name = escape_html(label);
  if (missing.empty()) return fmt::format(R"(<p class="good"><b>{}</b> can fly this fit.</p>)", name);
  return fmt::format(
      R"(<p class="bad"><b>{}</b> needs: {}</p><p class="muted small">The numbers below use {}'s current skills anyway.</p>)",
      name, format_missing_skills(tables, missing), name);
}

// The implants the figures count and the boosters they don't; empty for a fit with neither.
std::string implants_line(const domain::DogmaTables& tables, const domain::ResolvedFit& resolved) {
  std::string html;
  if (!resolved.fit.implants.empty()) {
    std::vector<std::string> names;
    for (int64_t implant : resolved.fit.implants) names.push_back(escape_html(type_label(tables, implant)));
    html += fmt::format(R"(<p class="small"><b>Implants</b> {}</p>)", fmt::join(names, ", "));
  }
  if (!resolved.boosters.empty()) {
    std::vector<std::string> names;
    for (const std::string& booster : resolved.boosters) names.push_back(escape_html(booster));
    html += fmt::format(R"(<p class="muted small">Boosters aren't counted: {}.</p>)", fmt::join(names, ", "));
  }
  return html;
}

// A set `stable` holds the percentage the capacitor settles at and decides the wording; without it
// the time until empty is shown, or zero when that is absent too.
std::string capacitor_section(const domain::CapacitorResult& cap) {
  std::string status = cap.stable ? fmt::format(R"(<b class="good">Stable at {}%</b>)", fixed(*cap.stable, 0))
                                  : fmt::format(R"(<b class="bad">Lasts {}</b>)",
                                                domain::format_minutes_seconds(cap.lasts.value_or(0)));
  return fmt::format(
      R"(<h3>Capacitor</h3><p>{} <span class="muted small">{} GJ, recharges in {} s; uses {} GJ/s, peak recharge {} GJ/s</span></p>)",
      status, fixed(cap.capacity, 0), fixed(cap.recharge_time, 0), fixed(cap.use_per_second, 1),
      fixed(cap.peak_recharge, 1));
}

// The sentence for drones the fit carries that deal nothing; empty when they count or there are none.
std::string drones_left_out_text(domain::DronesLeftOut left_out, std::string_view pilot_label) {
  switch (left_out) {
    case domain::DronesLeftOut::no_drone_skill:
      return fmt::format("{} can't launch the fit's drones: launching drones takes the Drones skill.",
                         escape_html(pilot_label));
    case domain::DronesLeftOut::no_bandwidth:
      return "The ship's drone bandwidth holds none of the fit's drones, so they deal no damage.";
    case domain::DronesLeftOut::none: break;
  }
  // Reached when no drones were left out. The callers test for the empty string to decide whether
  // to print a line at all.
  return "";
}

// The link carries only the hull and the word "pasted", not the fit's text.
std::string synchronizer_section(int64_t ship_type_id) {
  return fmt::format(
      R"(<h3>Synchronizer rigs</h3><p><a class="btn sm" href="/fittings?hull={}&start=pasted">Compare every Synchronizer set for this fit in the Lab</a> <span class="muted small">each faction's rig with all its modules, against plain Tech II, and whether it fits at all</span></p>)",
      ship_type_id);
}

// The plan's swaps, one row per (old, new) pair in the order each pair first occurs.
std::string render_plan_rows(const domain::DogmaTables& tables, const MarkedPriceMap& prices,
                             std::span<const domain::ModuleUpgrade> applied) {
  struct SwapGroup {
    int64_t old_type, new_type;
    uint64_t count;
    std::optional<double> price;
  };
  // A plain list searched from the front keeps the pairs in the order they first occur, which a
  // sorted map would lose. Three swaps from A to B and one from A to C become two rows with the
  // counts 3 and 1.
  std::vector<SwapGroup> groups;
  for (const domain::ModuleUpgrade& swap : applied) {
    auto group = std::ranges::find_if(groups, [&](const SwapGroup& g) {
      return g.old_type == swap.old_type && g.new_type == swap.new_type;
    });
    if (group == groups.end()) groups.push_back({swap.old_type, swap.new_type, 1, swap.price});
    else ++group->count;
  }
  std::string rows;
  for (const SwapGroup& group : groups) {
    // "Each" is the price of one module and "Cost" that price times the count, so three at 2
    // million show 6 million. A swap without a price leaves the cost blank instead of repeating
    // the missing-price text.
    rows += fmt::format(
        R"(<tr><td>{}</td><td><b>{}</b></td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td></tr>)",
        escape_html(type_label(tables, group.old_type)), escape_html(type_label(tables, group.new_type)), group.count,
        format_module_price(prices, group.new_type, 1),
        group.price ? format_module_price(prices, group.new_type, static_cast<double>(group.count)) : "");
  }
  if (rows.empty()) return "";
  return R"(<table><thead><tr><th>Replace</th><th>With</th><th class="num">How many</th><th class="num">Each</th><th class="num">Cost</th></tr></thead><tbody>)" +
         rows + "</tbody></table>";
}

// Zero or less means no limit, the same reading upgrades_section uses when it hands the limits to
// the search.
std::string limit_text(double limit) { return limit > 0 ? base::format_compact_number(limit) : "no limit"; }

std::string render_single_swap_rows(const domain::DogmaTables& tables, const MarkedPriceMap& prices,
                                    const domain::UpgradeSuggestions& suggestions, double max_each) {
  std::string rows;
  // Every row stands alone: its stats are compared with the unchanged fit, not with the plan or
  // the rows above, so the gains of several rows can't simply be added. The score is a fraction,
  // so 0.123 reads "+12.3%".
  for (const domain::ModuleUpgrade& swap : suggestions.upgrades) {
    rows += fmt::format(
        R"(<tr><td>{}</td><td>{}</td><td class="num">{}</td><td class="num good">{}</td><td class="small">{}</td></tr>)",
        escape_html(type_label(tables, swap.old_type)), escape_html(type_label(tables, swap.new_type)),
        format_module_price(prices, swap.new_type, 1), percent_change(swap.score),
        render_stat_cell(suggestions.base_stats, swap.stats));
  }
  if (rows.empty()) return "";
  return fmt::format(
      R"(<p class="small"><b>Best single swap per module</b> (within {} each, any total)</p><table><thead><tr><th>Module</th><th>Best version</th><th class="num">Price</th><th class="num">Better by</th><th>What changes</th></tr></thead><tbody>{}</tbody></table>)",
      limit_text(max_each), rows);
}

// Works in a fixed order: settle the activity, collect every version of the fitted modules, price
// them all in one call, find the best single swaps, then build the plan from those. The plan
// starts from the base stats and swaps found by the search, so the search has to run first.
std::string upgrades_section(const domain::DogmaTables& tables, const domain::Fit& fit,
                             const domain::PilotSkills& skills, std::string_view pilot_label,
                             const domain::FitTabOptions& options) {
  // Without the variants table there are no versions to compare, so the section ends here with a
  // note rather than claiming that nothing is better.
  if (tables.variants.empty()) {
    return R"(<h3>Upgrades</h3><p class="muted small">Upgrade suggestions need the newer static data (module versions). The app downloads it by itself; reopen this page in a few minutes.</p>)";
  }
  FitStats stats = domain::compute_fit_stats(tables, fit);
  // An activity that doesn't parse leaves `chosen` empty; the guess from the fit then stands in,
  // and the summary says that it was guessed.
  auto chosen = domain::FitActivity::parse(options.activity);
  domain::FitActivity activity = chosen.value_or(domain::guess_fit_activity(tables, fit, stats));

  std::vector<int64_t> candidates;
  for (const domain::FitModule& module : fit.modules) {
    auto versions = domain::type_variant_candidates(tables, module.type_id);
    candidates.insert(candidates.end(), versions.begin(), versions.end());
  }
  // Identical modules bring in the same versions again, so the list is cut down to one entry per
  // type before prices are asked for. Sorting comes first because unique only drops equal
  // neighbours.
  std::ranges::sort(candidates);
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  // Handed to the price call by pointer; it decides further down how the footnote explains the "~"
  // mark.
  bool hub_unread = false;
  MarkedPriceMap prices = hub_sell_prices_marked(candidates, &hub_unread);

  // The fields are filled by position, so their order has to match the struct. The functions hold
  // references to the tables, skills and prices of this call, so these options must not be kept
  // beyond it. A module passes the skill test when the list of skills the pilot still lacks for it
  // is empty. A type without a price returns no value rather than zero, which would make it look
  // free.
  domain::UpgradeOptions upgrade_options{
      options.max_each > 0 ? std::optional(options.max_each) : std::nullopt,
      [&tables](int64_t type) { return domain::type_variant_candidates(tables, type); },
      [&](int64_t type) { return domain::collect_required_skills(tables, std::span(&type, 1), skills).empty(); },
      [&prices](int64_t type) -> std::optional<double> {
        auto found = prices.find(type);
        return found == prices.end() ? std::nullopt : std::optional(found->second.price);
      },
      activity};
  domain::UpgradeSuggestions suggestions = domain::find_module_upgrades(tables, fit, upgrade_options);
  // A budget of zero or less is passed as no value, meaning no limit on the total.
  domain::BudgetUpgrade plan = domain::apply_upgrades_within_budget(
      tables, fit, upgrade_options, options.budget > 0 ? std::optional(options.budget) : std::nullopt,
      suggestions.base_stats, suggestions.upgrades);

  ActivityTexts texts = activity_texts(activity);
  std::string activity_text = std::string(texts.label) + (chosen ? "" : " (guessed from the fit)");
  std::string summary;
  if (!plan.applied.empty()) {
    summary = fmt::format(R"(<p class="good"><b>{} this fit {} better</b> for {}: {}</p>)", plan_swaps_text(plan),
                          percent_change(plan.gain),
                          escape_html(activity_text), render_stat_cell(suggestions.base_stats, plan.stats));
  } else {
    // An empty plan can still come with single swaps that each keep to the limit per module. The
    // last part of the sentence then points to the table below, so the two don't seem to
    // contradict each other.
    summary = fmt::format(
        R"(<p class="muted">No other version of these modules makes this fit better for <b>{}</b> within {} per module and {} in total{}.</p>)",
        escape_html(activity_text), limit_text(options.max_each), limit_text(options.budget),
        suggestions.upgrades.empty() ? "" : " (see the single swaps below: they cost more than the total)");
  }
  // The capacitor is a text such as "stable 45%" or a lasting time, not a number, so it gets a row
  // of its own with an empty change cell.
  std::string compare =
      render_stat_compare_rows(fit_stat_rows(suggestions.base_stats), fit_stat_rows(plan.stats)) +
      fmt::format(R"(<tr><td>Capacitor</td><td class="num">{}</td><td class="num">{}</td><td></td></tr>)",
                  escape_html(capacitor_text(suggestions.base_stats)), escape_html(capacitor_text(plan.stats)));
  // The arguments fill the placeholders by position, so a new piece of text needs its argument at
  // the same place in the list. The plan and single-swap tables are empty strings when they have
  // no rows and then leave no bare header behind.
  return fmt::format(
      R"(<h3>Upgrades</h3>{}{}{}<table><thead><tr><th></th><th class="num">Now</th><th class="num">After</th><th class="num">Change</th></tr></thead><tbody>{}</tbody></table>{}{}{}<p class="muted small">Every other version of each fitted module (Tech II, faction, storyline, deadspace, officer) that {} has the skills for, that keeps CPU, power grid and calibration within the ship, and that the limits allow. Better by = the change in what matters for {}: {}. Plan: best value first within the total, identical modules swapped together where they fit. Prices: the lowest sell order at your trade hub; ~ = {}; items with no price at all only show with No limit. Rigs are destroyed when removed. Speed is with the propulsion module running.</p>)",
      summary, render_plan_rows(tables, prices, plan.applied), BREAK, compare, BREAK,
      render_single_swap_rows(tables, prices, suggestions, options.max_each), BREAK, escape_html(pilot_label),
      escape_html(texts.label), texts.weights,
      hub_unread ? "CCP's average price, as Fuzzwork's prices couldn't be read"
                 : "nobody sells it there, so CCP's average price is shown (usually a contract item)");
}

}  // namespace

std::string render_damage_section(const domain::FitDamage& damage, std::string_view pilot_label) {
  // With damage present this note is a small line under the figures. Without any it replaces the
  // general "no loaded weapons" sentence, because the fit does carry drones and the pilot should
  // learn why they don't count.
  std::string left_out = drones_left_out_text(damage.drones_left_out, pilot_label);
  double total = damage.turret_dps + damage.missile_dps + damage.drone_dps;
  // Written as a negated comparison so that a total that is not a number also ends up here.
  if (!(total > 0)) {
    if (!left_out.empty()) return fmt::format(R"(<h3>Damage</h3><p class="warnc">{}</p>)", left_out);
    return R"(<h3>Damage</h3><p class="muted small">No loaded weapons or drones that deal damage.</p>)";
  }
  std::vector<std::string> mix;
  if (damage.turret_dps > 0) mix.push_back("turrets " + fixed(damage.turret_dps, 0));
  if (damage.missile_dps > 0) mix.push_back("missiles " + fixed(damage.missile_dps, 0));
  if (damage.drone_dps > 0) mix.push_back("drones " + fixed(damage.drone_dps, 0));
  return fmt::format(
      R"(<h3>Damage</h3><p><b>{} DPS</b> <span class="muted small">{} · volley {}</span></p><p class="small">EM {} · Thermal {} · Kinetic {} · Explosive {}</p>{})",
      fixed(total, 0), fmt::join(mix, " · "), fixed(damage.volley, 0), fixed(damage.em, 0), fixed(damage.thermal, 0),
      fixed(damage.kinetic, 0), fixed(damage.explosive, 0),
      left_out.empty() ? "" : R"(<p class="warnc small">)" + left_out + "</p>");
}

// A swap nobody sells or prices adds nothing to `spent`, so the sum alone would understate it.
std::string plan_cost_text(const domain::BudgetUpgrade& plan) {
  // With three swaps of which two have a price, the text is the sum of the two followed by "plus
  // modules without a price". With none priced, the sum says nothing and is left out.
  const auto priced =
      std::ranges::count_if(plan.applied, [](const domain::ModuleUpgrade& swap) { return swap.price.has_value(); });
  if (priced == 0) return "an unknown price";
  const std::string spent = base::format_compact_number(plan.spent);
  return static_cast<size_t>(priced) == plan.applied.size() ? spent : spent + " plus modules without a price";
}

// Forms the start of a sentence that the summary finishes with "this fit ... better", so the verb
// has to agree with the number of swaps: one swap makes, two swaps make.
std::string plan_swaps_text(const domain::BudgetUpgrade& plan) {
  const auto swaps = static_cast<int64_t>(plan.applied.size());
  return fmt::format("{} for {} {}", base::format_count(swaps, "swap"), plan_cost_text(plan),
                     base::noun_for(swaps, "makes", "make"));
}

// A type the tables have no name for shows its number. The result is not escaped; callers that put
// it into HTML do that themselves.
std::string type_label(const domain::DogmaTables& tables, int64_t type_id) {
  auto name = tables.type_name(type_id);
  return name ? std::string(*name) : std::to_string(type_id);
}

// Each row holds the label, value, decimals, whether lower is better, and the unit. The order and
// number of rows are the same for every fit, which lets the comparisons pair two lists by index.
// The weapon range is divided by 1000 for display in km, so 24500 shows as 24.5.
std::vector<StatRow> fit_stat_rows(const FitStats& stats) {
  return {{"DPS", stats.dps, 0, false, ""},
          {"Repairs", stats.repairs, 1, false, " EHP/s"},
          {"EHP", stats.ehp, 0, false, ""},
          {"Speed", stats.speed, 0, false, " m/s"},
          {"Align", stats.align, 1, true, " s"},
          {"Signature", stats.signature, 0, true, " m"},
          {"Weapon range", stats.weapon_range / 1000, 1, false, " km"},
          {"Mining", stats.mining, 2, false, " m3/s"}};
}

// Plain text, which callers escape for HTML. A stability percentage takes precedence over the
// lasting time.
std::string capacitor_text(const FitStats& stats) {
  if (stats.cap_stable) return fmt::format("stable {}%", fixed(*stats.cap_stable, 0));
  return "lasts " + domain::format_minutes_seconds(stats.cap_lasts.value_or(0));
}

std::string render_stat_cell(const FitStats& before, const FitStats& after) {
  std::vector<std::string> parts;
  std::vector<StatRow> was = fit_stat_rows(before);
  std::vector<StatRow> now = fit_stat_rows(after);
  for (size_t i = 0; i < was.size(); ++i) {
    double rel = relative(was[i].value, now[i].value);
    // Changes under half a percent are left out so the cell names only what matters; 0.4% is
    // dropped, 0.6% is shown.
    if (std::abs(rel) < 0.005) continue;
    // A rise is good unless lower is better for this stat, and a fall the other way round. Align
    // time going from 10 to 9 s gives -0.1, which is green; the same fall in DPS is red.
    parts.push_back(fmt::format(R"(<span class="{}">{} {}</span>)", (rel > 0) != was[i].lower_is_better ? "good" : "bad",
                                was[i].label, percent_change(rel)));
  }
  // The capacitor switches between a percentage and a time, so its two texts have no common ratio.
  // The score decides whether it changed and in which direction, and the text shows only the new
  // state.
  if (std::abs(after.cap_score - before.cap_score) > 0.01) {
    parts.push_back(fmt::format(R"(<span class="{}">cap {}</span>)", after.cap_score > before.cap_score ? "good" : "bad",
                                escape_html(capacitor_text(after))));
  }
  return fmt::format("{}", fmt::join(parts, " · "));
}

std::string render_stat_compare_rows(std::span<const StatRow> before, std::span<const StatRow> after) {
  std::string rows;
  // Rows are matched by position, up to the end of the shorter list, so both lists must name their
  // stats in the same order.
  for (size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
    const StatRow& was = before[i];
    const StatRow& now = after[i];
    // A stat that is zero before and after, such as mining on a combat ship, gets no row.
    if (!(was.value > 0) && !(now.value > 0)) continue;
    double rel = relative(was.value, now.value);
    bool better = (rel > 0) != was.lower_is_better;
    // A change below 0.01% is shown as a blank, muted cell, which also covers a stat that rises
    // from zero. The colour is only used past this point, as a change of exactly zero would
    // otherwise count as a fall.
    bool unchanged = std::abs(rel) < 1e-4;
    rows += fmt::format(
        R"(<tr><td>{}</td><td class="num">{}{}</td><td class="num">{}{}</td><td class="num {}">{}</td></tr>)",
        was.label, base::format_grouped_number(was.value, was.decimals), was.unit,
        base::format_grouped_number(now.value, was.decimals), was.unit,
        unchanged ? "muted" : (better ? "good" : "bad"), unchanged ? "" : percent_change(rel));
  }
  return rows;
}

// The resists are printed in index order and have to match the table head in render_fit_tab: EM,
// thermal, kinetic, explosive. They are already percentages and are not multiplied here.
std::string render_layer_row(std::string_view label, const domain::LayerStats& layer) {
  return fmt::format(
      R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}%</td><td class="num">{}%</td><td class="num">{}%</td><td class="num">{}%</td><td class="num"><b>{}</b></td></tr>)",
      label, base::format_grouped_number(layer.hp, 0), fixed(layer.resists[0], 1), fixed(layer.resists[1], 1),
      fixed(layer.resists[2], 1), fixed(layer.resists[3], 1), base::format_grouped_number(layer.ehp, 0));
}

// The multiplier turns the price of one into the cost of several. "~" marks an average price, as
// opposed to a sell order at the hub, and the footnote of the upgrades section explains it.
std::string format_module_price(const MarkedPriceMap& prices, int64_t type_id, double multiplier) {
  auto found = prices.find(type_id);
  if (found == prices.end()) return "no market price";
  std::string price = base::format_compact_number(found->second.price * multiplier);
  return found->second.average ? "~" + price : price;
}

// The map runs from skill to level and is walked in order of the skill's type number, so the list
// isn't alphabetical.
std::string format_missing_skills(const domain::DogmaTables& tables, const std::map<int64_t, int32_t>& missing) {
  std::vector<std::string> parts;
  for (const auto& [skill, level] : missing) parts.push_back(fmt::format("{} {}", escape_html(type_label(tables, skill)), level));
  return fmt::format("{}", fmt::join(parts, ", "));
}

std::expected<std::string, std::string> render_fit_tab(std::string_view eft, std::string_view pilot,
                                                       const domain::FitTabOptions& options) {
  auto loaded = dogma_tables(core::universe_db_path());
  if (!loaded) return std::unexpected(loaded.error());
  // `loaded` holds a shared reference to the tables until the function returns, so this plain
  // reference stays valid even if the cache takes in a newer load meanwhile.
  const domain::DogmaTables& tables = **loaded;
  auto resolved = domain::resolve_eft_fit(tables, eft);
  if (!resolved) return std::unexpected(resolved.error());
  auto pilot_skills = load_pilot_fit_skills(pilot);
  if (!pilot_skills) return std::unexpected(pilot_skills.error());
  domain::Fit& fit = resolved->fit;
  // The skills go in before the DogmaFit is built and before the upgrades are searched, so that
  // every figure on the page is for this pilot.
  fit.skills = pilot_skills->skills;

  domain::DogmaFit dogma = domain::DogmaFit::build(tables, fit);
  domain::FitResources resources = domain::compute_fit_resources(dogma);
  domain::CapacitorResult capacitor = domain::simulate_capacitor(dogma);
  domain::FitDamage damage = domain::compute_fit_damage(dogma);
  // Checks all types of the fit against the pilot's skills. The result only changes the line under
  // the title, not the figures.
  auto missing = domain::collect_required_skills(tables, domain::fit_type_ids(fit), pilot_skills->skills);

  std::string warning;
  // Names that couldn't be resolved don't fail the page; the figures cover the rest of the fit and
  // this line tells which names are meant.
  if (!resolved->unknown_names.empty()) {
    warning = fmt::format(R"(<p class="warnc">{}</p>)",
                          escape_html(domain::format_unknown_fit_names_error(resolved->unknown_names)));
  }
  const domain::LayerStats* layers[] = {&resources.shield, &resources.armor, &resources.hull};
  // The total row is the plain sum over shield, armor and hull. It has no resists, because the
  // three layers each have their own.
  double hp = 0, ehp = 0;
  for (const domain::LayerStats* layer : layers) {
    hp += layer->hp;
    ehp += layer->ehp;
  }
  return fmt::format(
      R"(<h3>{} <span class="muted small">{}</span></h3>{}{}{}{}<table><tbody>{}{}{}</tbody></table>{}<table><thead><tr><th></th><th class="num">HP</th><th class="num">EM</th><th class="num">Thermal</th><th class="num">Kinetic</th><th class="num">Explosive</th><th class="num">EHP</th></tr></thead>{}<tbody>{}{}{}<tr class="total"><td><b>Total</b></td><td class="num">{}</td><td colspan="4"></td><td class="num"><b>{}</b></td></tr></tbody></table>{}{}{}{}{}{}<p class="muted small">EHP is against even damage across the four types. Modules with an active effect (hardeners, propulsion, repairers, weapons) count as active; /offline ones as offline. Capacitor: steady use of every active module (cap boosters, neutralisers aimed at you, and remote help left out). DPS is sustained, reloads left out; drones as many as bandwidth and your active-drone limit allow.</p>)",
      escape_html(type_label(tables, fit.ship_type_id)), escape_html(resolved->eft.name), warning,
      pilot_line(tables, pilot_skills->label, missing), implants_line(tables, *resolved), BREAK,
      resource_row("CPU", resources.cpu_used, resources.cpu_output, "tf"),
      resource_row("Powergrid", resources.powergrid_used, resources.powergrid_output, "MW"),
      resource_row("Calibration", resources.calibration_used, resources.calibration_output, ""), BREAK, BREAK,
      render_layer_row("Shield", resources.shield), render_layer_row("Armor", resources.armor),
      render_layer_row("Hull", resources.hull), base::format_grouped_number(hp, 0),
      base::format_grouped_number(ehp, 0), BREAK, capacitor_section(capacitor),
      render_damage_section(damage, pilot_skills->label),
      upgrades_section(tables, fit, pilot_skills->skills, pilot_skills->label, options),
      synchronizer_section(fit.ship_type_id), BREAK);
}

}  // namespace brelvix::app
