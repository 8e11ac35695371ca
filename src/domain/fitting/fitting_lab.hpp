// The fitting lab's search: for one Synchronizer rig, the best place for it among a setup's
// rigs and the best faction version of each module, as up to three variants of the setup (the
// full set, the most of it that still fits, and the same modules without the rig); and the
// small orderings the lab table uses when it puts a setup on plain Tech II.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/synchronizer.hpp"

namespace brelvix::domain {

enum class LabRowKind : uint8_t { Plain = 0, MaxedWithRig = 1, MostThatFits = 2, SameModulesNoRig = 3 };

// One column of the lab: a variant of the setup with its figures against the plain setup.
struct LabRow {
  LabRowKind kind = LabRowKind::Plain;
  const SynchronizerFaction* faction = nullptr;  // none only in the plain row
  std::optional<int64_t> rig;                    // the Synchronizer placed in `fit`
  Fit fit;
  FitStats stats;
  double score = 0;  // against the plain setup, for the lab's activity
  uint64_t swaps = 0;
  double matched = 0;  // the rig's counter: how many modules match it
  std::optional<double> top_bonus;
};

struct ModuleSwap {
  int64_t from_type = 0;
  int64_t to_type = 0;
  uint64_t count = 0;  // every module of `from_type`
  double gain = 0;
};

using VersionsOf = std::function<std::vector<int64_t>(int64_t)>;

// The rows of one rig: maxed + rig, most that fits when there is such a fit, same modules
// without the rig. None when the rig has no faction, is of another size or finds no place
// within calibration.
std::optional<std::vector<LabRow>> score_lab_candidate(const DogmaTables& tables, const Fit& plain,
                                                       const VersionsOf& versions, FitActivity activity,
                                                       int64_t rig_type);

LabRow build_lab_row(const DogmaTables& tables, LabRowKind kind, const SynchronizerFaction* faction,
                     std::optional<int64_t> rig, Fit fit, uint64_t swaps, FitActivity activity,
                     const FitStats& plain_stats);
// The same row on another fit, its figures computed anew.
LabRow rebuild_lab_row_with_fit(const DogmaTables& tables, const LabRow& row, const Fit& fit, FitActivity activity,
                                const FitStats& plain_stats);

Fit apply_module_swaps(const Fit& fit, std::span<const ModuleSwap> swaps);

// Cloaks and modules of the never-swapped effect keep their type.
bool module_is_swappable(const DogmaTables& tables, int64_t type_id);

// The first maxed + rig row that fits, else the first most-that-fits row.
const LabRow* find_lab_base_row(std::span<const LabRow> rows);

// Positions in start..end-1 where the two lists hold different types; stops at the shorter list.
std::vector<size_t> list_changed_module_slots(std::span<const FitModule> a, std::span<const FitModule> b,
                                              size_t start, size_t end);

struct FittingOutputs {
  double cpu = 0, powergrid = 0, calibration = 0;
};

// A type's CPU, powergrid and calibration need, each as a share of the fit's output.
double module_fitting_load(const DogmaTables& tables, const FittingOutputs& outputs, int64_t type_id);
double compare_module_fitting_load(const DogmaTables& tables, const FittingOutputs& outputs,
                                   std::span<const FitModule> first, std::span<const FitModule> second,
                                   size_t position);
// Whether position `a` goes before `b`: the larger difference first (use with a stable sort).
bool compare_swap_fitting_load(const DogmaTables& tables, const FittingOutputs& outputs,
                               std::span<const FitModule> first, std::span<const FitModule> second, size_t a,
                               size_t b);

}  // namespace brelvix::domain
