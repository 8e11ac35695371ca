/*
 * Finds the implants, or one low slot module swap with or without implants, that bring an
 * overloaded fit within its CPU, powergrid and calibration. Implant combinations are listed once,
 * cheapest first, and reused for each swap. A rough percentage estimate screens out combinations
 * that fall well short, and the rest are decided by a full evaluation of the changed fit. Implants
 * alone are tried first, and swaps are searched only if no combination is enough. The faction
 * search at the end runs this for groups of lab rows.
 */
#include "domain/fitting/fitting_aids.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <map>
#include <set>

#include "base/numeric.hpp"
#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/fit_upgrades.hpp"
#include "domain/fitting/stats_common.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t IMPLANT_SLOT = 331;
constexpr int64_t LOW_SLOT_EFFECT = 11;
// A negative value of this attribute on a fitting implant lowers a module's CPU need by about
// a point; the estimate counts it as one percent of CPU.
constexpr int64_t CPU_NEED_BONUS = 1138;
constexpr int64_t POST_PERCENT = 6;
// The estimate is rough; a set within half a point of the need still gets a full evaluation.
constexpr double ESTIMATE_SLACK = 0.5;

bool fits_outputs(const FitResources& r) {
  return r.cpu_used <= r.cpu_output + FIT_TOLERANCE && r.powergrid_used <= r.powergrid_output + FIT_TOLERANCE &&
         r.calibration_used <= r.calibration_output + FIT_TOLERANCE;
}

FitResources resources_of(const DogmaTables& tables, const Fit& fit) {
  return compute_fit_resources(DogmaFit::build(tables, fit));
}

// How many percent the output must rise to cover the use: 110 used of 100 gives 10, and anything
// within the output gives 0. An output that is not positive gives the largest double, which no
// estimate can cover.
double need_percent(double used, double output) {
  if (!(output > 0)) return std::numeric_limits<double>::max();
  return std::max((used / output - 1) * 100, 0.0);
}

struct PercentBonus {
  double cpu = 0, powergrid = 0;
};

// Adds percentages plainly, so implants of 3 and 5 percent count as 8. Implants or effects not
// found in the tables add nothing, and modifiers with another operation are ignored because their
// values are not percentages.
PercentBonus estimate_bonus(const DogmaTables& tables, const ImplantSet& set) {
  PercentBonus bonus;
  for (int64_t implant : set.implants) {
    auto effects = tables.type_effects.find(implant);
    if (effects == tables.type_effects.end()) continue;
    for (int64_t effect_id : effects->second) {
      auto effect = tables.effects.find(effect_id);
      if (effect == tables.effects.end()) continue;
      for (const Modifier& modifier : effect->second.modifiers) {
        if (modifier.operation != POST_PERCENT) continue;
        double value = tables.type_attribute(implant, modifier.modifyingAttributeID);
        if (modifier.modifiedAttributeID == stats::CPU_OUTPUT) bonus.cpu += value;
        else if (modifier.modifiedAttributeID == stats::POWER_OUTPUT) bonus.powergrid += value;
        else if (modifier.modifiedAttributeID == CPU_NEED_BONUS && value < 0) bonus.cpu += 1;
      }
    }
  }
  return bonus;
}

}  // namespace

int64_t implant_slot(const DogmaTables& tables, int64_t type_id) {
  return base::saturating_i64(tables.type_attribute(type_id, IMPLANT_SLOT));
}

// Builds each way of filling the slots with at most one implant per slot, including the empty set.
// Two candidates in one slot and three in another give 3 * 4 = 12 sets, so the list multiplies
// with each further slot. Candidates without a price or a positive slot number are left out.
std::vector<ImplantSet> list_implant_sets(const DogmaTables& tables, std::span<const FittingAidCandidate> candidates) {
  std::map<int64_t, std::vector<const FittingAidCandidate*>> by_slot;
  for (const FittingAidCandidate& candidate : candidates) {
    int64_t slot = implant_slot(tables, candidate.type_id);
    if (candidate.price && slot > 0) by_slot[slot].push_back(&candidate);
  }
  std::vector<ImplantSet> sets{ImplantSet{}};
  for (const auto& [slot, group] : by_slot) {
    std::vector<ImplantSet> next;
    next.reserve(sets.size() * (group.size() + 1));
    for (const ImplantSet& set : sets) {
      // The set without this slot filled is carried over too, which is how partial combinations
      // and the empty set survive.
      next.push_back(set);
      for (const FittingAidCandidate* candidate : group) {
        ImplantSet more = set;
        more.implants.push_back(candidate->type_id);
        more.cost += *candidate->price;
        next.push_back(std::move(more));
      }
    }
    sets = std::move(next);
  }
  // search_fitting_aid_sets returns the first set that works, so this order is what makes its
  // answer the cheapest. Sets of equal cost keep the order they were built in.
  std::stable_sort(sets.begin(), sets.end(),
                   [](const ImplantSet& a, const ImplantSet& b) { return std::strong_order(a.cost, b.cost) < 0; });
  return sets;
}

// Makes room for new implants: any current implant whose slot is in the given list is dropped, and
// the others keep their order.
std::vector<int64_t> drop_implants_in_used_slots(const DogmaTables& tables, std::span<const int64_t> implants,
                                                 std::span<const int64_t> slots) {
  std::vector<int64_t> kept;
  for (int64_t implant : implants) {
    if (std::ranges::find(slots, implant_slot(tables, implant)) == slots.end()) kept.push_back(implant);
  }
  return kept;
}

bool module_is_low_slot(const DogmaTables& tables, int64_t type_id) {
  return tables.type_has_effect(type_id, LOW_SLOT_EFFECT);
}

// Expects the sets in rising cost and returns the first that makes the fit work, along with the
// changed fit.
std::optional<FittingAidSetMatch> search_fitting_aid_sets(const DogmaTables& tables, const Fit& fit,
                                                          std::span<const ImplantSet> sets) {
  const FitResources resources = resources_of(tables, fit);
  // The estimate covers only CPU and powergrid, so a fit over its calibration is given up before
  // any set is tried.
  if (resources.calibration_used > resources.calibration_output + FIT_TOLERANCE) return std::nullopt;
  const double cpu_need = need_percent(resources.cpu_used, resources.cpu_output);
  const double powergrid_need = need_percent(resources.powergrid_used, resources.powergrid_output);
  for (const ImplantSet& set : sets) {
    PercentBonus bonus = estimate_bonus(tables, set);
    // A CPU need of 4.3 percent passes with an estimated 4, as 4 + 0.5 covers it, but a need of
    // 4.6 is skipped without the cost of a full evaluation.
    if (cpu_need > bonus.cpu + ESTIMATE_SLACK || powergrid_need > bonus.powergrid + ESTIMATE_SLACK) continue;
    std::vector<int64_t> slots;
    for (int64_t implant : set.implants) slots.push_back(implant_slot(tables, implant));
    Fit with = fit;
    with.implants = drop_implants_in_used_slots(tables, fit.implants, slots);
    with.implants.insert(with.implants.end(), set.implants.begin(), set.implants.end());
    // The estimate leaves out the bonuses of implants that were just replaced; this evaluation of
    // the whole fit accounts for their loss.
    if (fits_outputs(resources_of(tables, with))) return FittingAidSetMatch{set.implants, set.cost, std::move(with)};
  }
  return std::nullopt;
}

// Returns nothing both when the fit already works and when no aid is found. Scores are taken
// against plain_stats, so they compare the aided fit with the caller's baseline.
std::optional<FittingAidResult> search_fitting_aids(const DogmaTables& tables, const Fit& fit,
                                                    std::span<const FittingAidCandidate> implants,
                                                    std::span<const FittingAidCandidate> modules,
                                                    FitActivity activity, const FitStats& plain_stats) {
  if (fits_outputs(resources_of(tables, fit))) return std::nullopt;
  const std::vector<ImplantSet> sets = list_implant_sets(tables, implants);
  if (auto match = search_fitting_aid_sets(tables, fit, sets)) {
    // Worked out before the return below moves the fit out of the match.
    FitStats stats = compute_fit_stats(tables, match->fit);
    double score = score_fit_change(activity, plain_stats, stats);
    return FittingAidResult{std::nullopt, std::move(match->implants), std::move(match->fit), stats, match->cost, score};
  }

  // A set tries each low slot type once, however many modules share it, and in ascending id order,
  // which keeps the result repeatable.
  std::set<int64_t> low_types;
  for (const FitModule& module : fit.modules) {
    if (module_is_low_slot(tables, module.type_id)) low_types.insert(module.type_id);
  }
  std::optional<FittingAidResult> best;
  for (int64_t low : low_types) {
    for (const FittingAidCandidate& module : modules) {
      if (!module.price || module.type_id == low) continue;
      Fit swapped = fit.with_module_type_replaced(low, module.type_id, 1);
      // Stays without implants and at zero implant cost when the swap alone is enough.
      FittingAidSetMatch aid{{}, 0, {}};
      if (fits_outputs(resources_of(tables, swapped))) {
        aid.fit = std::move(swapped);
      } else if (auto match = search_fitting_aid_sets(tables, swapped, sets)) {
        aid = std::move(*match);
      } else {
        continue;
      }
      FitStats stats = compute_fit_stats(tables, aid.fit);
      double score = score_fit_change(activity, plain_stats, stats);
      double cost = *module.price + aid.cost;
      // The best score wins here, not the lowest cost; cost decides only between scores within the
      // tolerance. An exact tie on both keeps the earlier find.
      bool replaces = !best || score > best->score + FIT_TOLERANCE ||
                      (std::abs(score - best->score) <= FIT_TOLERANCE && cost < best->cost);
      if (replaces) {
        best = FittingAidResult{std::pair{low, module.type_id}, std::move(aid.implants), std::move(aid.fit), stats,
                                cost, score};
      }
    }
  }
  return best;
}

// Copies each group that passes the faction filter and adds a fitting aid search where one
// applies. The name "all" lets each group through, even an empty one.
std::vector<LabFactionGroup> run_lab_search_per_faction(std::span<const std::vector<LabRow>> groups,
                                                        std::string_view faction, const DogmaTables& tables,
                                                        std::span<const FittingAidCandidate> implants,
                                                        std::span<const FittingAidCandidate> modules,
                                                        FitActivity activity, const FitStats& plain_stats) {
  std::vector<LabFactionGroup> out;
  for (const std::vector<LabRow>& rows : groups) {
    // The first row's faction stands for the whole group, so a group that is empty or has no
    // faction there is skipped when a specific faction is asked for.
    if (faction != "all" && (rows.empty() || !rows.front().faction || rows.front().faction->name != faction)) {
      continue;
    }
    LabFactionGroup group{rows, std::nullopt};
    // Only the first row of this kind that does not fit is searched; a group without one is still
    // returned, with no aids.
    auto maxed = std::ranges::find_if(
        rows, [](const LabRow& row) { return row.kind == LabRowKind::MaxedWithRig && !row.stats.fits; });
    if (maxed != rows.end()) {
      group.aids = search_fitting_aids(tables, maxed->fit, implants, modules, activity, plain_stats);
    }
    out.push_back(std::move(group));
  }
  return out;
}

}  // namespace brelvix::domain
