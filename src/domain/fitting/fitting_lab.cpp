/*
 * Turns one rig type into scored variants of a fit. score_lab_candidate settles the rig's place
 * first, then picks faction versions with the rig in place, and only then builds rows, because
 * gains and the backing out of swaps are both measured on the placed rig fit. Changes are made on
 * copies, so the plain fit stays as it was. The remaining functions work on finished rows and
 * module lists: which row to build on, where two lists differ, and which position loads the ship
 * more.
 */
#include "domain/fitting/fitting_lab.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <set>

#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/fit_upgrades.hpp"
#include "domain/fitting/stats_common.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t RIG_SIZE = 1547;
constexpr int64_t RIG_SLOTS = 1154;
constexpr int64_t NEVER_SWAPPED_EFFECT = 3772;
constexpr int64_t CLOAK_GROUP = 330;

// strong_order also ranks not-a-number and puts -0.0 before +0.0, so the sorts here have a valid
// ordering whatever a gain holds; a plain < would not.
bool total_less(double a, double b) { return std::strong_order(a, b) < 0; }

uint64_t rig_slot_count(double value) {
  if (!(value > 0)) return 0;
  // Converting 2^64 (about 1.845e19) or more to uint64_t is undefined, so the value is capped just
  // below that; a fraction is cut off, 2.9 giving 2.
  return static_cast<uint64_t>(std::min(value, 1.8e19));
}

struct RigPlace {
  Fit fit;
  FitStats stats;
  size_t removed = 0;
  double score = 0;
};

// Fitting counts first, then fewer rigs removed, and the score only breaks what is still tied:
// removing one rig at 0.02 beats removing two at 0.10. A full tie returns false, so the earlier
// place is kept.
bool better_place(const RigPlace& candidate, const RigPlace& kept) {
  if (candidate.stats.fits != kept.stats.fits) return candidate.stats.fits;
  if (candidate.removed != kept.removed) return candidate.removed < kept.removed;
  return candidate.score > kept.score;
}

std::optional<RigPlace> best_rig_place(const DogmaTables& tables, const Fit& plain, const FitStats& plain_stats,
                                       FitActivity activity, int64_t rig_type, uint64_t rig_slots) {
  std::optional<RigPlace> kept;
  for (const std::vector<size_t>& removed : list_rig_removal_sets(tables, plain, rig_slots)) {
    Fit candidate = plain.with_module_added(rig_type, removed);
    FitResources resources = compute_fit_resources(DogmaFit::build(tables, candidate));
    // Only too much calibration rules a place out here; one that doesn't fit for another reason
    // stays in and ranks lower.
    if (resources.calibration_used > resources.calibration_output + FIT_TOLERANCE) continue;
    FitStats stats = compute_fit_stats(tables, candidate);
    RigPlace place{std::move(candidate), stats, removed.size(), score_fit_change(activity, plain_stats, stats)};
    if (!kept || better_place(place, *kept)) kept = std::move(place);
  }
  return kept;
}

uint64_t total_count(std::span<const ModuleSwap> swaps) {
  uint64_t sum = 0;
  for (const ModuleSwap& swap : swaps) sum += swap.count;
  return sum;
}

// Works by module type: four modules of one type become a single swap of count 4. Types that
// already carry the faction's attribute are left alone. The best version is taken even when its
// gain is negative, because the swaps make up the full faction set and not just the improvements.
std::vector<ModuleSwap> faction_swaps(const DogmaTables& tables, const Fit& rig_fit, const FitStats& rig_stats,
                                      const VersionsOf& versions, FitActivity activity, int64_t rig_type,
                                      const SynchronizerFaction& faction) {
  std::set<int64_t> types;
  for (const FitModule& module : rig_fit.modules) types.insert(module.type_id);
  std::vector<ModuleSwap> swaps;
  for (int64_t type : types) {
    if (type == rig_type || !module_is_swappable(tables, type) ||
        tables.type_attribute(type, faction.module_attribute) > 0) {
      continue;
    }
    const auto count = static_cast<uint64_t>(std::ranges::count(rig_fit.modules, type, &FitModule::type_id));
    std::optional<ModuleSwap> chosen;
    for (int64_t version : versions(type)) {
      if (!(tables.type_attribute(version, faction.module_attribute) > 0)) continue;
      // Each gain is measured with only this type replaced, against the rig fit without swaps, so
      // effects between different swaps don't enter it.
      Fit trial = rig_fit.with_module_type_replaced(type, version, count);
      double gain = score_fit_change(activity, rig_stats, compute_fit_stats(tables, trial));
      // On equal gain the later version wins.
      if (!chosen || !total_less(gain, chosen->gain)) chosen = ModuleSwap{type, version, count, gain};
    }
    if (chosen) swaps.push_back(*chosen);
  }
  // Largest gain first, since most_that_fits takes swaps from the back. Equal gains stay in the
  // set's ascending type order.
  std::stable_sort(swaps.begin(), swaps.end(),
                   [](const ModuleSwap& a, const ModuleSwap& b) { return total_less(b.gain, a.gain); });
  return swaps;
}

// Backs the least useful swap out one module at a time until the rig fit fits.
std::optional<LabRow> most_that_fits(const DogmaTables& tables, const Fit& rig_fit, std::vector<ModuleSwap> swaps,
                                     FitActivity activity, const FitStats& plain_stats,
                                     const SynchronizerFaction& faction, int64_t rig_type) {
  // The caller has already seen the full set fail, so one module is taken out before the first
  // test. Counts of 3 and 2 lead to trials with 4, 3, 2, 1 and 0 swaps; the last is the rig alone,
  // so none means that even that doesn't fit.
  while (!swaps.empty()) {
    if (swaps.back().count > 1) --swaps.back().count;
    else swaps.pop_back();
    Fit fit = apply_module_swaps(rig_fit, swaps);
    if (compute_fit_stats(tables, fit).fits) {
      return build_lab_row(tables, LabRowKind::MostThatFits, &faction, rig_type, std::move(fit), total_count(swaps),
                           activity, plain_stats);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<LabRow>> score_lab_candidate(const DogmaTables& tables, const Fit& plain,
                                                       const VersionsOf& versions, FitActivity activity,
                                                       int64_t rig_type) {
  const SynchronizerFaction* faction = synchronizer_faction(tables, rig_type);
  if (!faction) return std::nullopt;
  const DogmaFit plain_dogma = DogmaFit::build(tables, plain);
  if (!(tables.type_attribute(rig_type, RIG_SIZE) == plain_dogma.eval_attribute(SHIP_ITEM, RIG_SIZE))) {
    return std::nullopt;
  }
  const uint64_t rig_slots = rig_slot_count(plain_dogma.eval_attribute(SHIP_ITEM, RIG_SLOTS));
  const FitStats plain_stats = compute_fit_stats(tables, plain);
  std::optional<RigPlace> place = best_rig_place(tables, plain, plain_stats, activity, rig_type, rig_slots);
  if (!place) return std::nullopt;

  const std::vector<ModuleSwap> swaps =
      faction_swaps(tables, place->fit, place->stats, versions, activity, rig_type, *faction);
  const uint64_t swap_count = total_count(swaps);
  std::vector<LabRow> rows;
  rows.push_back(build_lab_row(tables, LabRowKind::MaxedWithRig, faction, rig_type,
                               apply_module_swaps(place->fit, swaps), swap_count, activity, plain_stats));
  if (!rows.front().stats.fits && plain_stats.fits) {
    if (auto row = most_that_fits(tables, place->fit, swaps, activity, plain_stats, *faction, rig_type)) {
      rows.push_back(std::move(*row));
    }
  }
  // The swaps chosen on the rig fit are put on the plain fit, so comparing this row with the first
  // shows what the rig itself adds.
  LabRow same;
  same.kind = LabRowKind::SameModulesNoRig;
  same.faction = faction;
  same.fit = apply_module_swaps(plain, swaps);
  same.stats = compute_fit_stats(tables, same.fit);
  same.score = score_fit_change(activity, plain_stats, same.stats);
  same.swaps = swap_count;
  rows.push_back(std::move(same));
  return rows;
}

LabRow build_lab_row(const DogmaTables& tables, LabRowKind kind, const SynchronizerFaction* faction,
                     std::optional<int64_t> rig, Fit fit, uint64_t swaps, FitActivity activity,
                     const FitStats& plain_stats) {
  LabRow row;
  row.kind = kind;
  row.faction = faction;
  row.rig = rig;
  row.stats = compute_fit_stats(tables, fit);
  row.score = score_fit_change(activity, plain_stats, row.stats);
  row.swaps = swaps;
  if (faction && rig) {
    auto at = std::ranges::find(fit.modules, *rig, &FitModule::type_id);
    if (at != fit.modules.end()) {
      const DogmaFit dogma = DogmaFit::build(tables, fit);
      // Modules are numbered from 2 in the fit's order, so index 3 is item 5. Only the first
      // module of the rig's type is read.
      const size_t item = static_cast<size_t>(at - fit.modules.begin()) + 2;
      row.matched = dogma.eval_attribute(item, faction->rig_attribute);
      for (const SynchronizerBonus& bonus : list_synchronizer_bonuses(tables, dogma, item)) {
        if (bonus.scales && bonus.value > 0 && (!row.top_bonus || bonus.value > *row.top_bonus)) {
          row.top_bonus = bonus.value;
        }
      }
    }
  }
  // Moved last, because the stats, the search and the dogma build above read the fit.
  row.fit = std::move(fit);
  return row;
}

LabRow rebuild_lab_row_with_fit(const DogmaTables& tables, const LabRow& row, const Fit& fit, FitActivity activity,
                                const FitStats& plain_stats) {
  return build_lab_row(tables, row.kind, row.faction, row.rig, fit, row.swaps, activity, plain_stats);
}

Fit apply_module_swaps(const Fit& fit, std::span<const ModuleSwap> swaps) {
  Fit out = fit;
  // Each swap works on the result of the one before. The swaps from faction_swaps can't chain:
  // their source types lack the faction attribute and their target types have it.
  for (const ModuleSwap& swap : swaps) out = out.with_module_type_replaced(swap.from_type, swap.to_type, swap.count);
  return out;
}

bool module_is_swappable(const DogmaTables& tables, int64_t type_id) {
  if (tables.type_has_effect(type_id, NEVER_SWAPPED_EFFECT)) return false;
  auto group = tables.type_group(type_id);
  return !group || group->group_id != CLOAK_GROUP;
}

const LabRow* find_lab_base_row(std::span<const LabRow> rows) {
  for (const LabRow& row : rows) {
    if (row.kind == LabRowKind::MaxedWithRig && row.stats.fits) return &row;
  }
  // A second pass, so that a fitting maxed row anywhere in the list beats an earlier
  // most-that-fits row.
  for (const LabRow& row : rows) {
    if (row.kind == LabRowKind::MostThatFits) return &row;
  }
  return nullptr;
}

std::vector<size_t> list_changed_module_slots(std::span<const FitModule> a, std::span<const FitModule> b,
                                              size_t start, size_t end) {
  std::vector<size_t> changed;
  end = std::min({end, a.size(), b.size()});
  for (size_t i = start; i < end; ++i) {
    if (a[i].type_id != b[i].type_id) changed.push_back(i);
  }
  return changed;
}

double module_fitting_load(const DogmaTables& tables, const FittingOutputs& outputs, int64_t type_id) {
  // Outputs are raised to at least 1 so that an output of 0 doesn't divide by zero. A need of 50
  // CPU of 500 and 100 powergrid of 1000, without calibration, gives 0.1 + 0.1 = 0.2.
  return tables.type_attribute(type_id, stats::CPU_NEED) / std::max(outputs.cpu, 1.0) +
         tables.type_attribute(type_id, stats::POWER_NEED) / std::max(outputs.powergrid, 1.0) +
         tables.type_attribute(type_id, stats::CALIBRATION_COST) / std::max(outputs.calibration, 1.0);
}

double compare_module_fitting_load(const DogmaTables& tables, const FittingOutputs& outputs,
                                   std::span<const FitModule> first, std::span<const FitModule> second,
                                   size_t position) {
  // Positive when the first list holds the heavier module. The position must exist in both lists,
  // as those from list_changed_module_slots do.
  return module_fitting_load(tables, outputs, first[position].type_id) -
         module_fitting_load(tables, outputs, second[position].type_id);
}

bool compare_swap_fitting_load(const DogmaTables& tables, const FittingOutputs& outputs,
                               std::span<const FitModule> first, std::span<const FitModule> second, size_t a,
                               size_t b) {
  // The arguments are reversed to sort downwards: with 0.3 at a and 0.1 at b, 0.1 < 0.3 holds and
  // a goes first.
  return total_less(compare_module_fitting_load(tables, outputs, first, second, b),
                    compare_module_fitting_load(tables, outputs, first, second, a));
}

}  // namespace brelvix::domain
