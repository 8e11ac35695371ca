// What it takes to make a faction's full Synchronizer set fit its hull: the cheapest fitting
// implants that cover the shortfall, else one fitting module in place of a low-slot module with
// whatever implants it still needs; and the walk over the lab's rig groups that asks for it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/fitting_lab.hpp"

namespace brelvix::domain {

struct FittingAidCandidate {
  std::optional<double> price;  // never used without one
  int64_t type_id = 0;
};

struct ImplantSet {
  std::vector<int64_t> implants;  // at most one per slot
  double cost = 0;
};

struct FittingAidResult {
  std::optional<std::pair<int64_t, int64_t>> swap;  // the low-slot type taken out, the module put in
  std::vector<int64_t> implants;
  Fit fit;
  FitStats stats;
  double cost = 0;
  double score = 0;  // against the plain setup
};

struct LabFactionGroup {
  std::vector<LabRow> rows;  // one rig's rows
  std::optional<FittingAidResult> aids;  // for its first maxed + rig row that doesn't fit
};

struct FittingAidSetMatch {
  std::vector<int64_t> implants;
  double cost = 0;
  Fit fit;
};

// None when the fit already fits or nothing helps.
std::optional<FittingAidResult> search_fitting_aids(const DogmaTables& tables, const Fit& fit,
                                                    std::span<const FittingAidCandidate> implants,
                                                    std::span<const FittingAidCandidate> modules,
                                                    FitActivity activity, const FitStats& plain_stats);

// Every choice of at most one priced candidate per slot above 0, cheapest first; among equal
// costs, lower slots vary slowest and "none" comes before each candidate.
std::vector<ImplantSet> list_implant_sets(const DogmaTables& tables, std::span<const FittingAidCandidate> candidates);

// The first of the cost-sorted sets with which the fit fits.
std::optional<FittingAidSetMatch> search_fitting_aid_sets(const DogmaTables& tables, const Fit& fit,
                                                          std::span<const ImplantSet> sets);

// The implant slot of a type: its slot attribute as a whole number, 0 without one.
int64_t implant_slot(const DogmaTables& tables, int64_t type_id);
std::vector<int64_t> drop_implants_in_used_slots(const DogmaTables& tables, std::span<const int64_t> implants,
                                                 std::span<const int64_t> slots);
bool module_is_low_slot(const DogmaTables& tables, int64_t type_id);

// Every rig group for the choice "all", else the groups whose first row is of the named
// faction; each with its aids.
std::vector<LabFactionGroup> run_lab_search_per_faction(std::span<const std::vector<LabRow>> groups,
                                                        std::string_view faction, const DogmaTables& tables,
                                                        std::span<const FittingAidCandidate> implants,
                                                        std::span<const FittingAidCandidate> modules,
                                                        FitActivity activity, const FitStats& plain_stats);

}  // namespace brelvix::domain
