/*
 * Builds the plan in two stages. The scan's pilots and items are first filtered and each item is
 * given one class; then every class in turn is turned into candidates and yields and handed to the
 * greedy, which uses up the slots that earlier classes left free. Once all assignments are known,
 * a second stage walks them pilot by pilot to hand out blueprints and size the runs. The plan
 * points into the scan result instead of copying it, so the result must outlive the plan.
 */
#include "domain/industry/slot_plan.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/numeric.hpp"
#include "domain/industry/item_figures.hpp"
#include "domain/industry/item_kinds.hpp"
#include "domain/industry/job_time.hpp"

namespace brelvix::domain {
namespace {

// A pilot within this share of the best job value may take the job when it can build fewer
// of the candidates, keeping the versatile pilots for the items only they can make.
constexpr double NEAR_BEST = 0.95;
// Splits the items that fail the ore filter: from this share of ore up they are offered one pass
// earlier than the rest.
constexpr double MOSTLY_ORE_SHARE = 0.75;
constexpr double SECONDS_PER_DAY = 86400;

// The market cap limits the value: with 40 units remaining, a pilot who makes 60 a day at 2 ISK a
// unit is worth 80, not 120.
double job_value(const SlotCandidate& candidate, double yield, double remaining) {
  return std::min(yield, remaining) * candidate.value_per_unit;
}

// Working state of one greedy run. `free` and `options` are indexed by pilot, `remaining` and
// `taken` by candidate. `options` is counted once before the first round and does not shrink as
// candidates close. The candidates and yields are only referred to, so they must outlive the run.
struct Greedy {
  std::span<const SlotCandidate> candidates;
  const SlotYields& yields;
  std::vector<uint64_t> free;
  std::vector<double> remaining;
  std::vector<uint64_t> taken;
  std::vector<size_t> options;

  // A candidate closes when it earns nothing, when its daily cap is used up, or, if limited, when
  // it has had as many jobs as there are copies.
  bool open(size_t j) const {
    const SlotCandidate& c = candidates[j];
    return c.value_per_unit > 0 && remaining[j] > 0 && !(c.limited && taken[j] >= c.max_jobs);
  }
  double best_value(size_t j) const {
    double best = 0;
    for (const SlotYield& yield : yields[j]) {
      if (free[yield.pilot] > 0) best = std::max(best, job_value(candidates[j], yield.units_per_day, remaining[j]));
    }
    return best;
  }
};

// The pilot for the kept candidate: within NEAR_BEST of its best value, fewest options first.
const SlotYield* slot_assignment_step(const Greedy& greedy, size_t j, double best) {
  // With a best value of 100 the threshold is 95: a pilot worth 96 with 2 options is taken before
  // one worth 100 with 6, and one worth 94 is left out.
  const double threshold = NEAR_BEST * best;
  const SlotYield* chosen = nullptr;
  for (const SlotYield& yield : greedy.yields[j]) {
    if (greedy.free[yield.pilot] == 0) continue;
    if (job_value(greedy.candidates[j], yield.units_per_day, greedy.remaining[j]) < threshold) continue;
    // The strict comparison keeps the earlier pilot when options are equal.
    if (!chosen || greedy.options[yield.pilot] < greedy.options[chosen->pilot]) chosen = &yield;
  }
  return chosen;
}

double costs_of(const CostBreakdown& cost) { return run_cost(cost); }

// At least 1, since callers divide by it.
double units_of(const CostBreakdown& cost) { return static_cast<double>(std::max<int64_t>(1, cost.units)); }

bool passes_materials(const CostedItem& item, double ore_pct) {
  // A filter of 0 lets everything pass. At 100 only `all_from_ore` counts, so a share that merely
  // rounds to 1 is not enough; at 75 a share of 0.75 just passes.
  return ore_pct <= 0 || item.all_from_ore || (ore_pct < 100 && item.ore_share * 100 >= ore_pct);
}

SlotClass class_of(const CostedItem& item, const SlotSettings& settings) {
  // Margin is tested first, so an item under it lands in the last pass whatever its materials. The
  // negated comparison also sends a NaN margin there.
  if (!(margin_of(item.cost) >= settings.min_margin)) return SlotClass::UnderMargin;
  if (passes_materials(item, settings.ore_pct)) return SlotClass::Fits;
  return item.ore_share >= MOSTLY_ORE_SHARE ? SlotClass::MostlyOre : SlotClass::OutsideMaterials;
}

bool is_plan_item(const CostedItem& item, const SlotSettings& settings, const TextSet& hidden) {
  if (!hidden.empty() && hidden.contains(item_kind_of(item))) return false;
  // Only items with a profit and a complete cost go on. The profit test is negated so that NaN
  // figures are refused as well.
  if (!(item.cost.output_value > costs_of(item.cost)) || !item.cost.missing.empty()) return false;
  // An owned blueprint is enough at any price limit; without one, a known price within `bp_max` is
  // needed.
  bool blueprint = !item.copies.empty() || (item.blueprint_price && *item.blueprint_price <= settings.bp_max);
  return blueprint && item.daily_volume >= settings.min_daily;
}

struct PilotLevels {
  int32_t industry = 0;
  int32_t advanced_industry = 0;
};

PilotLevels levels_of(const IndustryPilot& pilot, const SkillIds& skill_ids) {
  // Without skill ids no level can be looked up, so job times are worked out at level 0.
  if (skill_ids.empty()) return {};
  return {pilot.skill_level(skill_ids, "Industry"), pilot.skill_level(skill_ids, "Advanced Industry")};
}

double run_seconds(const CostedItem& item, const PilotLevels& levels) {
  return manufacturing_time(item.blueprint.time, item.time_efficiency, levels.industry, levels.advanced_industry);
}

bool holds_copy(const CostedItem& item, const std::string& name) {
  return std::ranges::any_of(item.copies, [&](const OwnedBlueprint& copy) { return copy.owner == name; });
}

// The plan items of one class, in plan order: their indexes into the plan's items.
std::vector<size_t> select_pass_candidates(std::span<const SlotItem> items, SlotClass pass) {
  std::vector<size_t> chosen;
  for (size_t at = 0; at < items.size(); ++at) {
    if (items[at].slot_class == pass) chosen.push_back(at);
  }
  return chosen;
}

std::vector<SlotCandidate> gather_slot_candidates(std::span<const SlotItem> items, std::span<const size_t> chosen,
                                                  double share) {
  std::vector<SlotCandidate> candidates;
  candidates.reserve(chosen.size());
  for (size_t at : chosen) candidates.push_back(slot_candidate_from_item(*items[at].item, share));
  return candidates;
}

// The runs that keep the slot busy for the time away, at least 1, no more than a copy has left.
int64_t runs_for(const SlotJob& job, const CostedItem& item, double away_hours) {
  // Units are turned into runs by dividing by the product quantity, held to at least 1 to avoid
  // dividing by zero. An assignment of 100 units a day, 30 a run, for 24 hours gives 100 / 30 =
  // 3.33, so 4 runs. The assignment's units are already cut to the market cap.
  double per_run = static_cast<double>(std::max<int64_t>(1, item.blueprint.product_qty));
  double runs = std::ceil(std::max(away_hours, 0.0) * job.assignment.units_per_day / 24 / per_run);
  int64_t whole = runs >= 1 ? base::saturating_i64(runs) : 1;
  // Originals carry -1 runs and bought blueprints 0, so neither may be used as a limit.
  if (job.blueprint.source == SlotBlueprint::Source::Copy && job.blueprint.runs_left >= 1) {
    whole = std::min(whole, job.blueprint.runs_left);
  }
  return whole;
}

}  // namespace

std::vector<SlotAssignment> plan_slot_assignments(std::span<const SlotCandidate> candidates,
                                                  std::span<const uint64_t> free_slots, const SlotYields& yields) {
  Greedy greedy{candidates, yields, {free_slots.begin(), free_slots.end()}, {}, {}, {}};
  greedy.remaining.reserve(candidates.size());
  for (const SlotCandidate& candidate : candidates) {
    greedy.remaining.push_back(candidate.daily_cap >= 0 ? candidate.daily_cap : 0);  // NaN fails too
  }
  greedy.taken.assign(candidates.size(), 0);
  greedy.options.assign(free_slots.size(), 0);
  for (size_t j = 0; j < candidates.size() && j < yields.size(); ++j) {
    for (const SlotYield& yield : yields[j]) ++greedy.options[yield.pilot];
  }
  std::vector<SlotAssignment> assignments;
  // Each round takes one free slot, so the loop ends at the latest when the slots run out.
  for (;;) {
    std::optional<size_t> kept;
    double kept_value = 0;
    for (size_t j = 0; j < candidates.size() && j < yields.size(); ++j) {
      if (!greedy.open(j)) continue;
      double best = greedy.best_value(j);
      // Starting from 0 with a strict comparison means a kept job is worth more than nothing, so
      // some free pilot reaches the threshold and the step below returns one.
      if (best > kept_value) {
        kept = j;
        kept_value = best;
      }
    }
    if (!kept) return assignments;
    const SlotYield* pilot = slot_assignment_step(greedy, *kept, kept_value);
    double units = std::min(pilot->units_per_day, greedy.remaining[*kept]);
    // Lowering the remaining units makes the next job for the same product worth less, which lets
    // other products overtake it.
    greedy.remaining[*kept] -= units;
    ++greedy.taken[*kept];
    --greedy.free[pilot->pilot];
    assignments.push_back({*kept, pilot->pilot, units, units * candidates[*kept].value_per_unit});
  }
}

PilotSlotStatus pilot_slot_status(uint64_t slots, std::span<const std::string> end_dates, std::string_view now) {
  PilotSlotStatus status;
  for (const std::string& end : end_dates) {
    if (end > now) status.finishing.push_back(end);
  }
  std::ranges::sort(status.finishing);
  // Compared before subtracting because the counts are unsigned: 3 slots with 5 running jobs must
  // give 0, not a huge number.
  status.free = slots > status.finishing.size() ? slots - status.finishing.size() : 0;
  return status;
}

bool is_slot_pilot(const IndustryPilot& pilot, const SkillIds& skill_ids, const SlotSettings& settings) {
  return pilot.skill_level(skill_ids, "Industry") >= 1 && std::ranges::find(settings.skip, pilot.name) == settings.skip.end();
}

std::vector<uint64_t> collect_pilot_slot_counts(std::span<const IndustryPilot* const> pilots,
                                                const SkillIds& skill_ids) {
  std::vector<uint64_t> counts;
  counts.reserve(pilots.size());
  for (const IndustryPilot* pilot : pilots) {
    counts.push_back(static_cast<uint64_t>(manufacturing_slots(pilot->skill_level(skill_ids, "Mass Production"),
                                                               pilot->skill_level(skill_ids, "Advanced Mass Production"))));
  }
  return counts;
}

SlotCandidate slot_candidate_from_item(const CostedItem& item, double share) {
  SlotCandidate candidate;
  // Profit of the whole costing spread over its units: 1200 of output against 900 of cost for 100
  // units is 3 ISK a unit.
  candidate.value_per_unit = (item.cost.output_value - costs_of(item.cost)) / units_of(item.cost);
  candidate.daily_cap = item.daily_volume * share;
  // `copy_units` marks an item that can only be built from held copies: each copy serves one job,
  // and the daily cap may not exceed what the copies yield.
  if (item.copy_units) {
    candidate.limited = true;
    candidate.max_jobs = item.copies.size();
    candidate.daily_cap = std::min(candidate.daily_cap, static_cast<double>(*item.copy_units));
  }
  return candidate;
}

SlotPlan build_slot_plan(const IndustryScanResult& result, const SlotSettings& settings, double share,
                         const TextSet& hidden) {
  SlotPlan plan;
  for (const IndustryPilot& pilot : result.pilots) {
    if (is_slot_pilot(pilot, result.skill_ids, settings)) plan.pilots.push_back(&pilot);
  }
  plan.slots = collect_pilot_slot_counts(plan.pilots, result.skill_ids);
  for (const CostedItem& item : result.items) {
    if (is_plan_item(item, settings, hidden)) plan.items.push_back({&item, class_of(item, settings)});
  }
  std::vector<PilotLevels> levels;
  for (const IndustryPilot* pilot : plan.pilots) levels.push_back(levels_of(*pilot, result.skill_ids));

  std::vector<uint64_t> used(plan.pilots.size(), 0);
  // The order of this list is the priority. An item has exactly one class, so it is offered in one
  // pass only and its daily cap is never counted twice.
  for (SlotClass pass : {SlotClass::Fits, SlotClass::MostlyOre, SlotClass::OutsideMaterials, SlotClass::UnderMargin}) {
    std::vector<size_t> chosen = select_pass_candidates(plan.items, pass);
    if (chosen.empty()) continue;
    std::vector<uint64_t> free(plan.pilots.size());
    // Cannot wrap below zero, since the greedy only takes slots counted in `free`.
    for (size_t p = 0; p < free.size(); ++p) free[p] = plan.slots[p] - used[p];
    if (std::ranges::all_of(free, [](uint64_t slots) { return slots == 0; })) continue;
    SlotYields yields(chosen.size());
    for (size_t j = 0; j < chosen.size(); ++j) {
      const CostedItem& item = *plan.items[chosen[j]].item;
      for (size_t p = 0; p < plan.pilots.size(); ++p) {
        const std::string& name = plan.pilots[p]->name;
        // When only copies will do, a pilot without one gets no yield here and so can't be given
        // the job.
        if (item.copy_units && !holds_copy(item, name)) continue;
        if (std::ranges::find(item.builders, name) == item.builders.end()) continue;
        double seconds = run_seconds(item, levels[p]);
        // Drops zero, negative and NaN times before the division below. A run of 3600 seconds
        // making 10 units gives 24 * 10 = 240 units a day.
        if (!(seconds > 0)) continue;
        yields[j].push_back({p, SECONDS_PER_DAY / seconds * static_cast<double>(item.blueprint.product_qty)});
      }
    }
    std::vector<SlotCandidate> candidates = gather_slot_candidates(plan.items, chosen, share);
    for (SlotAssignment assignment : plan_slot_assignments(candidates, free, yields)) {
      ++used[assignment.pilot];
      // The greedy counts within this pass; the plan needs positions in `plan.items`. With
      // `chosen` {2, 5}, candidate 1 becomes 5.
      assignment.candidate = chosen[assignment.candidate];
      plan.assignments.push_back(assignment);
    }
  }

  // Shared by all pilots, so one blueprint is never given to two jobs.
  std::unordered_set<int64_t> used_blueprints;
  std::unordered_map<const CostedItem*, uint64_t> bought;
  for (size_t p = 0; p < plan.pilots.size(); ++p) {
    // Going through all assignments once per pilot groups the jobs by pilot while keeping the
    // order in which they were assigned.
    for (const SlotAssignment& assignment : plan.assignments) {
      if (assignment.pilot != p) continue;
      const CostedItem& item = *plan.items[assignment.candidate].item;
      SlotJob job;
      job.assignment = assignment;
      auto own = std::ranges::find_if(item.copies, [&](const OwnedBlueprint& blueprint) {
        return blueprint.owner == plan.pilots[p]->name && !used_blueprints.contains(blueprint.item_id);
      });
      if (own != item.copies.end()) {
        used_blueprints.insert(own->item_id);
        job.blueprint = {own->runs == -1 ? SlotBlueprint::Source::Original : SlotBlueprint::Source::Copy, own->owner,
                         own->runs, 0, false};
      } else {
        // The counter is read before it is raised, so the first purchase of an item is not marked
        // `another` and later ones are.
        job.blueprint = {SlotBlueprint::Source::Bought, "", 0, item.blueprint_price.value_or(0), bought[&item]++ > 0};
      }
      job.runs = runs_for(job, item, settings.away_hours);
      job.job_seconds = run_seconds(item, levels[p]) * static_cast<double>(job.runs);
      job.materials_a_day = item.cost.material_cost / units_of(item.cost) * assignment.units_per_day;
      plan.jobs.push_back(std::move(job));
    }
  }
  return plan;
}

}  // namespace brelvix::domain
