// How much better one set of fit figures is than another for what the fit is for, and the two
// searches built on it: the best single swap of each kind of module to another version of it
// within a price limit, and a plan that applies those swaps as far as a total budget allows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"
#include "domain/fitting/fit_stats.hpp"

namespace brelvix::domain {

// The other versions of a type: its variation parent, then every type listed under that parent
// in table order, without the type itself; none when the parent lists no versions.
std::vector<int64_t> type_variant_candidates(const DogmaTables& tables, int64_t type_id);

// Positive when `after` is better for the activity.
double score_fit_change(FitActivity activity, const FitStats& before, const FitStats& after);

struct UpgradeOptions {
  std::optional<double> max_each;  // ISK; a candidate then needs a known price within it
  std::function<std::vector<int64_t>(int64_t)> variants;
  std::function<bool(int64_t)> usable;
  std::function<std::optional<double>(int64_t)> price;
  FitActivity activity;
};

struct ModuleUpgrade {
  std::optional<double> price;
  FitStats stats;  // of the fit with this one swap
  size_t module_index = 0;
  int64_t old_type = 0;
  int64_t new_type = 0;
  double score = 0;
};

struct UpgradeSuggestions {
  FitStats base_stats;
  std::vector<ModuleUpgrade> upgrades;  // best score first
};

struct BudgetUpgrade {
  FitStats stats;
  std::vector<ModuleUpgrade> applied;  // one per module changed
  Fit fit;
  double spent = 0;
  double gain = 0;
};

// Each kind of module is tried once, at its first module.
UpgradeSuggestions find_module_upgrades(const DogmaTables& tables, const Fit& fit, const UpgradeOptions& options);

// Applies the suggestions greedily (best value for money first with a budget), every module of
// a kind at once where it still gains, fewer where the budget or the fitting says so.
BudgetUpgrade apply_upgrades_within_budget(const DogmaTables& tables, const Fit& fit, const UpgradeOptions& options,
                                           std::optional<double> budget, const FitStats& base_stats,
                                           std::vector<ModuleUpgrade> upgrades);

}  // namespace brelvix::domain
