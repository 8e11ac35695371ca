/*
 * Compares a starting fit with versions of it that carry a Synchronizer rig and draws them as
 * table columns. The start comes from the setup's own text or from a popular loss, takes on the
 * pilot's skills and, if asked, implants, loses any Synchronizer and moves to Tech II modules.
 * That plain fit is the baseline: the rigs are scored on it, the results are grouped by faction,
 * and the groups become columns that are priced and rendered. An unusable start or pilot ends in
 * an error sentence, while unread implants and unknown names just add a warning.
 */
#include "app/fitting/lab_comparison.hpp"

#include <algorithm>
#include <compare>
#include <limits>

#include <fmt/format.h>

#include "app/fitting/fit_rows.hpp"
#include "app/fitting/pilot_fit_skills.hpp"
#include "app/fitting/zkill_losses_fetch.hpp"
#include "app/readmodel/hub_prices.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_client.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fit_upgrades.hpp"
#include "domain/fitting/fitting_aids.hpp"
#include "domain/fitting/fitting_lab.hpp"
#include "domain/fitting/lab_form.hpp"
#include "domain/fitting/popular_fits.hpp"
#include "domain/fitting/synchronizer.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using domain::DogmaTables;
using domain::Fit;
using domain::FitActivity;
using domain::FitStats;
using domain::LabColumn;
using domain::LabRow;
using domain::LabRowKind;

constexpr int64_t TECH_II_META_GROUP = 2;

// Turns a key into a kind and a rank, groups the hull's recent losses of that kind and returns the
// example loss of the group at that rank as EFT text. A kind other than pve counts as PvP
// throughout.
std::expected<std::string, std::string> popular_eft(const DogmaTables& tables, const domain::LabForm& form,
                                                    std::string_view key) {
  auto start = domain::parse_popular_start(key);
  if (!start) return std::unexpected(std::string("Unknown starting setup."));
  auto losses = fetch_zkill_losses(tables, form.hull, true);
  if (!losses) return std::unexpected(losses.error());
  std::vector<domain::PopularFit> fits = domain::group_popular_fits(start->kind == "pve" ? losses->pve : losses->pvp);
  // Ranks count from 1, so rank 3 reads index 2. Rank 0 is taken as the first fit, since
  // subtracting from it would wrap the unsigned index round to a huge number.
  uint64_t index = start->rank == 0 ? 0 : start->rank - 1;
  const std::string_view activity =
      looks_like_text({start->kind == "pve" ? FitActivity::pve : FitActivity::pvp});
  const uint64_t unread = start->kind == "pve" ? losses->pve_missing : losses->pvp_missing();
  // Too few fits while ESI is down says nothing of zKillboard: the rest couldn't be read.
  if (unread > 0 && index >= fits.size()) {
    // Has to come before the two checks below, which would blame zKillboard for fits that ESI kept
    // from being read. When the wanted rank is there in spite of unread losses, the fit is used.
    if (auto down = core::esi_down_sentence()) {
      return std::unexpected(fmt::format("Couldn't read this hull's recent {} losses: {}", activity, *down));
    }
  }
  if (fits.empty()) {
    return std::unexpected(
        fmt::format("zKillboard has no recent {} losses for this hull. Pick another starting setup.", activity));
  }
  // With three groups, rank 5 gives index 4 and ends here with a sentence naming the three. This
  // also guards the element access below.
  if (index >= fits.size()) {
    return std::unexpected(fmt::format(
        "zKillboard has only {} for this hull lately. Pick another starting setup.",
        base::format_count(static_cast<int64_t>(fits.size()), fmt::format("popular {} fit", activity))));
  }
  auto eft = domain::popular_fit_eft_text(tables, fits[index].example,
                                          fmt::format("Popular {} #{}", start->kind, start->rank));
  if (!eft) return std::unexpected(std::string("Couldn't read that fit."));
  return *eft;
}

// Without them the fit is rated bare. Only ESI being down comes back as a sentence (the skills
// just read may have come from memory); a pilot that can't be asked or a refused route is unsaid.
std::expected<std::vector<int64_t>, std::string> pilot_implants(std::string_view pilot) {
  auto character_id = base::parse_i64(pilot);
  if (!character_id) return {};
  auto client = core::esi_client_for_character(*character_id);
  if (!client) return {};
  auto answer = client->get_json(fmt::format("/characters/{}/implants", *character_id));
  // Tested before the general failure, which would otherwise turn an outage into an empty list and
  // leave the player without a warning.
  if (!answer && answer.error().esi_down) return std::unexpected(answer.error().display_text());
  if (!answer) return {};
  return domain::read_implants_answer(*answer);
}

struct AidCandidates {
  std::vector<domain::FittingAidCandidate> implants, modules;
};

// Resolves the names of both lists and prices them in one request. A name the static data doesn't
// have is left out, and a type without a price stays a candidate with an empty price.
AidCandidates aid_candidates(const DogmaTables& tables) {
  std::vector<int64_t> implant_types, module_types;
  for (std::string_view name : LAB_AID_IMPLANT_NAMES) {
    if (auto type = domain::lookup_type_by_name(tables, name)) implant_types.push_back(*type);
  }
  for (std::string_view name : LAB_AID_MODULE_NAMES) {
    if (auto type = domain::lookup_type_by_name(tables, name)) module_types.push_back(*type);
  }
  std::vector<int64_t> all = implant_types;
  all.insert(all.end(), module_types.begin(), module_types.end());
  MarkedPriceMap prices = hub_sell_prices_marked(all);
  auto candidates = [&](const std::vector<int64_t>& types) {
    std::vector<domain::FittingAidCandidate> out;
    for (int64_t type : types) {
      auto price = prices.find(type);
      out.push_back({price == prices.end() ? std::nullopt : std::optional(price->second.price), type});
    }
    return out;
  };
  return {candidates(implant_types), candidates(module_types)};
}

// Every module on its Tech II (else base) version; when that no longer fits but the setup did,
// the swaps that add the most fitting load come back first, only as many as needed.
Fit plain_tech2_fit(const DogmaTables& tables, const Fit& start) {
  Fit plain = start;
  for (domain::FitModule& module : plain.modules) {
    if (!domain::module_is_swappable(tables, module.type_id)) continue;
    // Tries the Tech II version first, then the parent type, and a module with neither stays as it
    // is. That way a faction module doesn't slip into the plain baseline just because it has no
    // Tech II version.
    module.type_id = tech2_version_of(tables, module.type_id).value_or(base_version_of(tables, module.type_id));
  }
  // Backing out swaps works towards the starting modules, so it makes sense only if the start
  // itself fits. Otherwise the Tech II fit is returned although it is over its limits.
  if (domain::compute_fit_stats(tables, plain).fits || !domain::compute_fit_stats(tables, start).fits) return plain;
  // The outputs are those of the starting fit, not of the swapped one, and serve as the scale for
  // comparing the load of the swaps.
  domain::FitResources resources = domain::compute_fit_resources(domain::DogmaFit::build(tables, start));
  const domain::FittingOutputs outputs{resources.cpu_output, resources.powergrid_output, resources.calibration_output};
  std::vector<size_t> changed = domain::list_changed_module_slots(plain.modules, start.modules, 0, plain.modules.size());
  const std::vector<domain::FitModule> plain_modules = plain.modules;
  // Ties keep their slot list order, so the same fit gives the same result on each run.
  std::stable_sort(changed.begin(), changed.end(), [&](size_t a, size_t b) {
    return domain::compare_swap_fitting_load(tables, outputs, plain_modules, start.modules, a, b);
  });
  for (size_t index : changed) {
    // Puts back one starting module at a time and rates the whole fit again after each. If four
    // modules changed and it fits after the second, the other two keep their new version.
    plain.modules[index].type_id = start.modules[index].type_id;
    if (domain::compute_fit_stats(tables, plain).fits) break;
  }
  return plain;
}

// The faction is escaped and the kind is not, so the kind has to be a constant text.
// render_lab_variant_buttons cuts the label at the line break tag, so that tag has to stay between
// the two parts.
std::string column_label(std::string_view faction, std::string_view kind) {
  return fmt::format(R"({}<br><span class="muted small">{}</span>)", escape_html(faction), kind);
}

std::string_view kind_label(LabRowKind kind) {
  switch (kind) {
    case LabRowKind::Plain: return "plain";
    case LabRowKind::MostThatFits: return "most that fits";
    case LabRowKind::SameModulesNoRig: return "same modules, no rig";
    // Covers MaxedWithRig, and would also catch a kind added later.
    default: return "maxed + rig";
  }
}

// Holds references, so the tables and the plain fit's stats must outlive it. The stats are the
// baseline for rebuilt rows.
struct ColumnContext {
  const DogmaTables& tables;
  FitActivity activity;
  const FitStats& plain_stats;
};

// Gives one faction a column per row, in the group's order. No maxed row goes along beside the
// shown one, unlike in the comparison of all factions.
void add_one_faction_columns(const ColumnContext& c, const domain::LabFactionGroup& group, std::string_view faction,
                             std::vector<LabColumn>& columns) {
  for (const LabRow& row : group.rows) {
    // With aids found, the maxed row is rated again on the fit that includes them, so its figures
    // and its score match the modules shown.
    if (row.kind == LabRowKind::MaxedWithRig && group.aids) {
      columns.push_back({domain::rebuild_lab_row_with_fit(c.tables, row, group.aids->fit, c.activity, c.plain_stats),
                         std::nullopt, column_label(faction, "maxed + what it takes"), group.aids});
    } else {
      columns.push_back({row, std::nullopt, column_label(faction, kind_label(row.kind)), std::nullopt});
    }
  }
}

// Gives one column per faction, best score first. The groups are taken by value because they are
// sorted here.
void add_all_faction_columns(const ColumnContext& c, std::vector<domain::LabFactionGroup> groups,
                             std::vector<LabColumn>& columns) {
  // Ranks a group by the row its column will show: the fit with aids, else the base row. A group
  // with neither gets the lowest double and sorts last.
  auto key = [](const domain::LabFactionGroup& group) {
    if (group.aids) return group.aids->score;
    const LabRow* base = domain::find_lab_base_row(group.rows);
    return base ? base->score : std::numeric_limits<double>::lowest();
  };
  std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
    // Comparing b with a gives descending order. The strong order also places NaN, which a plain
    // less-than can't do consistently and a sort must not be given.
    return std::strong_order(key(b), key(a)) < 0;
  });
  for (const domain::LabFactionGroup& group : groups) {
    auto maxed = std::ranges::find(group.rows, LabRowKind::MaxedWithRig, &LabRow::kind);
    // A group without a maxed row gets no column, since both kinds of column below carry that row.
    if (maxed == group.rows.end()) continue;
    std::string_view faction = maxed->faction ? maxed->faction->name : std::string_view();
    if (group.aids) {
      columns.push_back({domain::rebuild_lab_row_with_fit(c.tables, *maxed, group.aids->fit, c.activity, c.plain_stats),
                         *maxed, column_label(faction, "maxed + what it takes"), group.aids});
      continue;
    }
    const LabRow* base = domain::find_lab_base_row(group.rows);
    const LabRow& shown = base ? *base : *maxed;
    // The maxed row goes along even when a smaller setup is shown, so the column holds both.
    // Without a base row the two are the same.
    columns.push_back({shown, *maxed,
                       column_label(faction, shown.kind == LabRowKind::MostThatFits ? "most that fits" : "maxed + rig"),
                       std::nullopt});
  }
}

// `hub_unread` receives whether Fuzzwork couldn't be read, leaving only CCP's averages.
domain::LabPrices column_prices(std::span<const LabColumn> columns, bool& hub_unread) {
  // Collects the modules of the columns' fits and drops repeats, as the columns share most of
  // their modules. A type missing from the answer gets no entry.
  std::vector<int64_t> types;
  for (const LabColumn& column : columns) {
    for (const domain::FitModule& module : column.row.fit.modules) types.push_back(module.type_id);
  }
  std::ranges::sort(types);
  types.erase(std::unique(types.begin(), types.end()), types.end());
  domain::LabPrices prices;
  for (const auto& [type, price] : hub_sell_prices_marked(types, &hub_unread)) {
    prices[type] = {price.price, price.average};
  }
  return prices;
}

}  // namespace

// Returns the type itself if it is Tech II already, else the first Tech II type among its
// variants. No result can also mean that the static data has no meta groups.
std::optional<int64_t> tech2_version_of(const DogmaTables& tables, int64_t type_id) {
  if (tables.meta_groups.empty()) return std::nullopt;
  auto is_tech2 = [&](int64_t type) {
    auto group = tables.meta_groups.find(type);
    return group != tables.meta_groups.end() && group->second == TECH_II_META_GROUP;
  };
  if (is_tech2(type_id)) return type_id;
  for (int64_t version : domain::type_variant_candidates(tables, type_id)) {
    if (is_tech2(version)) return version;
  }
  return std::nullopt;
}

int64_t base_version_of(const DogmaTables& tables, int64_t type_id) {
  auto parent = tables.variant_parents.find(type_id);
  return parent == tables.variant_parents.end() ? type_id : parent->second;
}

std::vector<std::string> render_lab_variant_buttons(const DogmaTables& tables, const domain::LabForm& form,
                                                    std::span<const LabColumn> columns) {
  std::vector<std::string> buttons;
  for (const LabColumn& column : columns) {
    // The plain column's label has no line break tag; find then returns npos and substr takes the
    // whole label.
    std::string title = std::string(std::string_view(column.label).substr(0, column.label.find("<br>")));
    // The label is HTML but a fit's name is plain text, so the ampersand entity is turned back.
    // The search goes on after the new ampersand, so a doubly escaped one is undone by one level
    // and not two.
    for (size_t at = title.find("&amp;"); at != std::string::npos; at = title.find("&amp;", at + 1)) {
      title.replace(at, 5, "&");
    }
    std::string name = fmt::format("Lab {} {}", title, domain::lab_kind_word(column.row.kind));
    buttons.push_back(open_in_fittings_form(domain::fit_to_eft_text(tables, column.row.fit, name), form.pilot, "Open"));
  }
  return buttons;
}

std::expected<std::string, std::string> render_fitting_lab(const DogmaTables& tables, const domain::LabForm& form,
                                                           std::span<const LabSetup> setups) {
  auto setup = std::ranges::find(setups, form.start, &LabSetup::key);
  if (setup == setups.end()) return std::unexpected(std::string("Pick a starting setup."));
  std::string eft;
  // A setup without its own text is a popular fit, and its key says which one.
  if (setup->eft) {
    eft = *setup->eft;
  } else {
    auto popular = popular_eft(tables, form, setup->key);
    if (!popular) return std::unexpected(popular.error());
    eft = std::move(*popular);
  }
  auto resolved = domain::resolve_eft_fit(tables, eft);
  if (!resolved) return std::unexpected(resolved.error());
  auto pilot = load_pilot_fit_skills(form.pilot);
  // Without skills nothing can be rated, so this ends the comparison, whereas unread implants
  // further down just leave a warning.
  if (!pilot) return std::unexpected(pilot.error());
  Fit start = std::move(resolved->fit);
  start.skills = pilot->skills;
  // Implants "None" rates the fit bare, whatever implants the pasted text carries.
  start.implants.clear();
  std::string implants_unread;
  if (form.implants == "pilot") {
    auto implants = pilot_implants(form.pilot);
    if (implants) {
      start.implants = std::move(*implants);
    } else {
      implants_unread = fmt::format(
          R"(<p class="warnc">{}</p>)",
          escape_html(fmt::format("Couldn't read {}'s implants, so the fit is rated without them: {}", pilot->label,
                                  implants.error())));
    }
  }
  const AidCandidates aids = aid_candidates(tables);
  if (tables.variants.empty()) {
    return std::unexpected(std::string(
        "The lab needs the newer static data (module versions). The app downloads it by itself; reopen this page in a few minutes."));
  }

  // A Synchronizer already fitted would stand in the plain column.
  std::erase_if(start.modules, [&](const domain::FitModule& module) {
    auto group = tables.type_group(module.type_id);
    return group && group->group_id == domain::SYNCHRONIZER_GROUP;
  });
  // Built after the skills, implants and Synchronizer removal, because the checks inside rate the
  // fit as it stands at that point.
  const Fit plain = plain_tech2_fit(tables, start);
  const FitStats plain_stats = domain::compute_fit_stats(tables, plain);
  auto chosen = FitActivity::parse(form.activity);
  // A form value that doesn't parse as an activity leaves the choice to a guess from the plain fit
  // and its stats.
  const FitActivity activity = chosen ? *chosen : domain::guess_fit_activity(tables, plain, plain_stats);
  LabRow plain_row;
  plain_row.fit = plain;
  plain_row.stats = plain_stats;
  // Scored against itself by the same function, so the plain column has a score on the scale of
  // the others.
  plain_row.score = domain::score_fit_change(activity, plain_stats, plain_stats);

  std::string warning;
  if (!resolved->unknown_names.empty()) {
    warning = fmt::format(R"(<p class="warnc">{}</p>)",
                          escape_html(domain::format_unknown_fit_names_error(resolved->unknown_names)));
  }
  warning += implants_unread;

  std::vector<int64_t> rigs;
  for (const auto& [type, group] : tables.type_groups) {
    if (group.group_id == domain::SYNCHRONIZER_GROUP) rigs.push_back(type);
  }
  // Sorted by type id, so the candidates come in a fixed order whatever order the table is walked
  // in.
  std::ranges::sort(rigs);
  auto versions = [&tables](int64_t type) { return domain::type_variant_candidates(tables, type); };
  std::vector<std::vector<LabRow>> rig_rows;
  for (int64_t rig : rigs) {
    // A rig that gives no rows for this hull is dropped here; when that happens to all of them,
    // the message below replaces the table.
    if (auto rows = domain::score_lab_candidate(tables, plain, versions, activity, rig)) rig_rows.push_back(std::move(*rows));
  }
  if (rig_rows.empty()) {
    return warning +
           R"(<p class="muted">This hull has no rig slots of a size a Synchronizer comes in, so there's nothing to compare.</p>)";
  }
  std::vector<domain::LabFactionGroup> groups = domain::run_lab_search_per_faction(
      rig_rows, form.faction, tables, aids.implants, aids.modules, activity, plain_stats);
  if (groups.empty()) return std::unexpected(fmt::format("No {} Synchronizer for this hull's rig size.", form.faction));

  // The plain fit has to be the first column, and the header, the rows and the buttons all follow
  // the order of this list.
  std::vector<LabColumn> columns{{plain_row, std::nullopt, "Plain (Tech II)", std::nullopt}};
  const ColumnContext context{tables, activity, plain_stats};
  if (form.faction == "all") add_all_faction_columns(context, std::move(groups), columns);
  else add_one_faction_columns(context, groups.front(), form.faction, columns);

  bool hub_unread = false;
  // Sets hub_unread as well, which the footnote reads, so it must run before the text is put
  // together.
  const domain::LabPrices prices = column_prices(columns, hub_unread);
  std::vector<int64_t> plain_rigs;
  // Taken from the plain fit, so these are the rigs after the Tech II swap and without a
  // Synchronizer.
  for (const domain::FitModule& module : plain.modules) {
    if (domain::module_is_rig(tables, module.type_id)) plain_rigs.push_back(module.type_id);
  }
  // Titles and weights are indexed by the activity's number, so both arrays have to keep the order
  // of the activity values.
  const std::string_view title = LAB_ACTIVITY_TITLES[activity.value];
  std::vector<domain::LabTableRow> rows = domain::build_lab_table_rows(
      {tables, columns, plain_stats, pilot->label, pilot->skills, plain_rigs, prices, title, form});

  auto hull_name = tables.type_name(form.hull);
  constexpr std::string_view B8 = "\n        ";
  // The warning and the cells are HTML already, while names and labels are escaped here. The
  // buttons fill the last table row, one per column under its header.
  return fmt::format(
      R"({}<p class="small">{} from <b>{}</b>, rated for <b>{}</b> with <b>{}</b>'s skills.</p>{}<table class="lab"><thead><tr><th></th>{}</tr></thead><tbody>{}<tr><td></td>{}</tr></tbody></table>{}<p class="muted small"><b>Plain</b>: the starting setup with every module and rig on its Tech II version (or its base version when there's no Tech II) and no Synchronizer. <b>Maxed + rig</b>: the faction's Synchronizer in the best rig place (the fewest rigs out that keep calibration) and every module that has a version of that faction swapped to the best one; each matching module adds a point to every rig bonus. When that doesn't fit the ship, <b>most that fits</b> backs out the least useful swaps one module at a time. <b>Same modules, no rig</b> shows what the rig itself adds. Overall = the change in what matters for the activity: {}. Costs are the modules and rigs at your trade hub (~ = CCP's average{}; +? = no price), hull not included.</p>)",
      warning, escape_html(hull_name ? *hull_name : std::string_view()), escape_html(setup->label), escape_html(title),
      escape_html(pilot->label), B8, domain::join_lab_header_cells(columns), domain::join_lab_rows(rows),
      domain::join_num_cells(render_lab_variant_buttons(tables, form, columns)), B8,
      LAB_ACTIVITY_WEIGHTS[activity.value],
      hub_unread ? ", as Fuzzwork's prices couldn't be read" : " where nobody sells");
}

}  // namespace brelvix::app
