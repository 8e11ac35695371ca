// The lab comparison table's rows: one labelled row per figure with one cell per column, each
// cell worked out from the column's variant against the plain Tech II column, and the HTML that
// joins header cells, rows and cells.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/fitting_aids.hpp"
#include "domain/fitting/fitting_lab.hpp"
#include "domain/fitting/required_skills.hpp"

namespace brelvix::domain {

// The lab form's choices as the table reads them.
struct LabForm {
  std::string start;
  std::string pilot;
  std::string activity;
  std::string faction;
  std::string implants;
  int64_t hull = 0;
};

struct LabColumn {
  LabRow row;                  // the variant shown
  std::optional<LabRow> maxed;  // the faction's maxed + rig row, with "All factions" only
  std::string label;           // the header cell's HTML
  std::optional<FittingAidResult> aids;  // when the column shows "maxed + what it takes"
};

struct LabTableRow {
  std::string label;  // plain text
  std::vector<std::string> cells;  // HTML, one per column
};

// A hub price, marked when it is the game's average because nobody sells at the hub.
struct LabPrice {
  double price = 0;
  bool average = false;
};
using LabPrices = std::unordered_map<int64_t, LabPrice>;

using LabCell = std::function<std::string(const LabRow& row, const LabRow* maxed, const FittingAidResult* aids)>;

void render_lab_row(std::span<const LabColumn> columns, std::vector<LabTableRow>& rows, std::string_view label,
                    const LabCell& cell);
std::string join_lab_header_cells(std::span<const LabColumn> columns);
std::string join_lab_rows(std::span<const LabTableRow> rows);
std::string join_num_cells(std::span<const std::string> texts);

// " <span class="good small">+1.2%</span>"; empty for a change under 0.05 % or a base of 0.
std::string lab_change_badge(double value, double base, bool lower_is_better);
// "CPU 210/200, grid 50/41": the outputs the fit goes over.
std::string describe_fit_overuse(const DogmaTables& tables, const Fit& fit);

struct LabTableInputs {
  const DogmaTables& tables;
  std::span<const LabColumn> columns;
  const FitStats& plain_stats;
  std::string_view pilot_label;
  const PilotSkills& skills;
  std::span<const int64_t> plain_rigs;  // the plain fit's rigs in module order
  const LabPrices& prices;
  std::string_view activity_title;
  const LabForm& form;
};

// Every row of the table, in its order; the Mining row only when some column mines.
std::vector<LabTableRow> build_lab_table_rows(const LabTableInputs& in);

// The kind word of a column's Open button: "plain T2", "maxed + Synchronizer", ...
std::string_view lab_kind_word(LabRowKind kind);

}  // namespace brelvix::domain
