/*
 * Scores how much one set of figures improves on another for an activity, and uses that score to
 * search for better module versions. find_module_upgrades measures each candidate as a lone swap
 * in the original fit and keeps the best one per module type. apply_upgrades_within_budget takes
 * such a list and builds up a changed fit, measuring each step again on top of the swaps already
 * made. Both recompute the full stats for each trial, so effects between modules are included.
 */
#include "domain/fitting/fit_upgrades.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <span>

namespace brelvix::domain {
namespace {

constexpr double MIN_SWAP_SCORE = 0.005;
// Scores this close count as equal, which leaves the choice to the price.
constexpr double SCORE_TIE = 0.0001;
constexpr double MIN_APPLIED_GAIN = 0.0001;
// As a price it loses to any smaller known one, and as a divisor it brings value for money down to
// practically zero.
constexpr double UNKNOWN_PRICE = std::numeric_limits<double>::max();

// Relative divides the change by the old figure. Difference takes the change as it is, which suits
// cap_score because that already runs from 0 to 1.
enum class Term { Relative, Difference };

// A negative weight marks a figure where lower is better, such as align. In each table below the
// absolute weights add up to 1, which keeps a score within -1 to 1.
struct Weight {
  double FitStats::*figure;
  Term term;
  double weight;
};

constexpr Weight PVE_WEIGHTS[] = {{&FitStats::dps, Term::Relative, 0.35},
                                  {&FitStats::repairs, Term::Relative, 0.35},
                                  {&FitStats::cap_score, Term::Difference, 0.15},
                                  {&FitStats::weapon_range, Term::Relative, 0.15}};
constexpr Weight PVP_WEIGHTS[] = {{&FitStats::ehp, Term::Relative, 0.3},
                                  {&FitStats::dps, Term::Relative, 0.3},
                                  {&FitStats::speed, Term::Relative, 0.15},
                                  {&FitStats::align, Term::Relative, -0.1},
                                  {&FitStats::weapon_range, Term::Relative, 0.1},
                                  {&FitStats::signature, Term::Relative, -0.05}};
constexpr Weight MINING_WEIGHTS[] = {{&FitStats::mining, Term::Relative, 0.7},
                                     {&FitStats::ehp, Term::Relative, 0.2},
                                     {&FitStats::align, Term::Relative, -0.1}};

std::span<const Weight> weights_of(FitActivity activity) {
  switch (activity.value) {
    case FitActivity::pvp: return PVP_WEIGHTS;
    case FitActivity::mining: return MINING_WEIGHTS;
    default: return PVE_WEIGHTS;
  }
}

// From a zero base any rise counts as doubling; a change is held within -1..1.
double relative_change(double before, double after) {
  if (std::abs(before) < 1e-9) return after > 1e-9 ? 1.0 : 0.0;
  // A move from 200 to 230 gives 0.15, and one from 200 to 700 is held at 1, so a single figure
  // cannot outgrow its weight.
  return std::clamp((after - before) / before, -1.0, 1.0);
}

double comparable_price(const std::optional<double>& price) { return price.value_or(UNKNOWN_PRICE); }

// strong_order also ranks NaN, giving the sorts a consistent order where a plain > would not.
bool higher_first(double a, double b) { return std::is_gt(std::strong_order(a, b)); }

// A fitting fit must stay within its outputs; one already over may change anyhow.
bool keeps_fitting(const FitStats& current, const FitStats& trial) { return trial.fits || !current.fits; }

}  // namespace

std::vector<int64_t> type_variant_candidates(const DogmaTables& tables, int64_t type_id) {
  auto parent = tables.variant_parents.find(type_id);
  // A type with no parent entry is taken as the root of its own family.
  int64_t root = parent == tables.variant_parents.end() ? type_id : parent->second;
  auto listed = tables.variants.find(root);
  if (listed == tables.variants.end()) return {};
  std::vector<int64_t> candidates;
  if (root != type_id) candidates.push_back(root);
  for (int64_t variant : listed->second) {
    if (variant != type_id) candidates.push_back(variant);
  }
  return candidates;
}

// For pvp, dps rising from 100 to 110 adds 0.3 * 0.1 = 0.03 and align rising from 10 to 11 takes
// off 0.1 * 0.1 = 0.01, for a score of 0.02.
double score_fit_change(FitActivity activity, const FitStats& before, const FitStats& after) {
  double score = 0;
  for (const Weight& w : weights_of(activity)) {
    double b = before.*w.figure;
    double a = after.*w.figure;
    score += w.weight * (w.term == Term::Relative ? relative_change(b, a) : a - b);
  }
  return score;
}

UpgradeSuggestions find_module_upgrades(const DogmaTables& tables, const Fit& fit, const UpgradeOptions& options) {
  UpgradeSuggestions result;
  result.base_stats = compute_fit_stats(tables, fit);
  std::vector<int64_t> tried;
  for (size_t index = 0; index < fit.modules.size(); ++index) {
    int64_t type = fit.modules[index].type_id;
    if (std::ranges::find(tried, type) != tried.end()) continue;
    tried.push_back(type);
    std::optional<ModuleUpgrade> best;
    for (int64_t candidate : options.variants(type)) {
      if (candidate == type || !options.usable(candidate)) continue;
      std::optional<double> price = options.price(candidate);
      // With a limit set, an unknown price rules the candidate out, as it cannot be shown to be
      // within the limit.
      if (options.max_each && (!price || *price > *options.max_each)) continue;
      FitStats stats = compute_fit_stats(tables, fit.with_module_type_at(index, candidate));
      if (!keeps_fitting(result.base_stats, stats)) continue;
      double score = score_fit_change(options.activity, result.base_stats, stats);
      if (score < MIN_SWAP_SCORE) continue;
      // Against a best of 0.0500, a score of 0.05005 is a tie and wins only if cheaper, while
      // 0.0502 wins at any price.
      bool better = !best || score > best->score + SCORE_TIE ||
                    (std::abs(score - best->score) <= SCORE_TIE &&
                     comparable_price(price) < comparable_price(best->price));
      if (better) best = ModuleUpgrade{price, stats, index, type, candidate, score};
    }
    if (best) result.upgrades.push_back(std::move(*best));
  }
  std::ranges::stable_sort(result.upgrades, higher_first, &ModuleUpgrade::score);
  return result;
}

BudgetUpgrade apply_upgrades_within_budget(const DogmaTables& tables, const Fit& fit, const UpgradeOptions& options,
                                           std::optional<double> budget, const FitStats& base_stats,
                                           std::vector<ModuleUpgrade> upgrades) {
  if (budget) {
    auto value = [](const ModuleUpgrade& upgrade) {
      // The floor of 1 avoids dividing by zero for free modules. A score of 0.02 at 1000000 goes
      // ahead of 0.05 at 10000000, being worth four times as much per unit spent.
      return upgrade.score / (upgrade.price ? std::max(*upgrade.price, 1.0) : UNKNOWN_PRICE);
    };
    std::ranges::stable_sort(upgrades, [&](const ModuleUpgrade& a, const ModuleUpgrade& b) {
      return higher_first(value(a), value(b));
    });
  }
  BudgetUpgrade result{base_stats, {}, fit, 0, 0};
  for (const ModuleUpgrade& upgrade : upgrades) {
    // Looked up in the fit as changed so far, so the slots reflect earlier swaps in this plan.
    std::vector<size_t> slots = list_module_slots_of_type(result.fit, upgrade.old_type);
    double cost = upgrade.price.value_or(0);
    size_t count = slots.size();
    if (budget) {
      // With a budget of 10000000, 4000000 spent and a cost of 2500000, 2.4 rounds down to 2
      // modules. The cap of 1e18 below keeps the conversion to size_t in range, since converting a
      // larger double could be undefined.
      double affordable = std::floor((*budget - result.spent) / std::max(cost, 1.0));
      count = affordable <= 0 ? 0 : std::min(count, static_cast<size_t>(std::min(affordable, 1e18)));
    }
    // Tries the largest count first and stops at the first that keeps fitting and gains, so three
    // slots may end as two or one. The continue below still lowers the count.
    for (; count > 0; --count) {
      Fit trial = result.fit;
      for (size_t k = 0; k < count; ++k) trial.modules[slots[k]].type_id = upgrade.new_type;
      FitStats stats = compute_fit_stats(tables, trial);
      // Compared with the running stats, not with upgrade.score, which was measured without the
      // other swaps.
      if (!keeps_fitting(result.stats, stats) ||
          !(score_fit_change(options.activity, result.stats, stats) > MIN_APPLIED_GAIN)) {
        continue;
      }
      for (size_t k = 0; k < count; ++k) {
        ModuleUpgrade applied = upgrade;
        // Only the slot is rewritten; the copied stats and score stay those of the single swap.
        applied.module_index = slots[k];
        result.applied.push_back(std::move(applied));
      }
      result.fit = std::move(trial);
      result.stats = stats;
      result.spent += cost * static_cast<double>(count);
      break;
    }
  }
  // Scored afresh from start to finish, since relative gains of separate steps do not simply add
  // up.
  result.gain = score_fit_change(options.activity, base_stats, result.stats);
  return result;
}

}  // namespace brelvix::domain
