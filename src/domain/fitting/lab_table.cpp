/*
 * Draws the lab's comparison table as HTML, one column per variant and one row per figure.
 * build_lab_table_rows adds the rows in display order; for each, render_lab_row runs a cell
 * function over the columns and stores finished markup, which the join functions then wrap in
 * table cells. Many figures carry a percent change against the plain setup's stats. Type names are
 * escaped inside the cell functions, because by the joining step a cell already holds markup.
 */
#include "domain/fitting/lab_table.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/synchronizer.hpp"

namespace brelvix::domain {
namespace {

using base::escape_html;

constexpr std::string_view YES = R"(<span class="good">yes</span>)";

std::string overuse_no(const DogmaTables& tables, const Fit& fit) {
  return fmt::format(R"(<span class="bad">no: {}</span>)", escape_html(describe_fit_overuse(tables, fit)));
}

std::string yes_or_no(const DogmaTables& tables, const LabRow& row) {
  return row.stats.fits ? std::string(YES) : overuse_no(tables, row.fit);
}

// The order of the tests decides the text. Aids come before the fit test, so a column with them
// says yes even where its row doesn't fit by itself; a most-that-fits row with a maxed row beside
// it reports that row's overuse, as its own fit has none to show.
std::string possible_cell(const DogmaTables& tables, const LabForm& form, const LabRow& row, const LabRow* maxed,
                          const FittingAidResult* aids) {
  if (row.kind == LabRowKind::Plain) return yes_or_no(tables, row);
  if (aids) return R"(<span class="good">yes</span><br><span class="small">with what it takes (below)</span>)";
  if (row.kind == LabRowKind::MostThatFits) {
    if (!maxed) return yes_or_no(tables, row);
    // With 3 swaps kept out of a full set of 5, the second line counts 3 of 5.
    return fmt::format(
        R"(<span class="bad">maxed: no ({})</span><br><span class="small">most that fits: {} of {}</span>)",
        escape_html(describe_fit_overuse(tables, maxed->fit)), row.swaps, base::format_count(maxed->swaps, "swap"));
  }
  if (row.stats.fits) return std::string(YES);
  if (row.kind == LabRowKind::MaxedWithRig && form.faction == "all") {
    return fmt::format(
        R"(<span class="bad">no: {}</span><br><span class="small">the rig on its own doesn't fit either (see Rigs taken out)</span>)",
        escape_html(describe_fit_overuse(tables, row.fit)));
  }
  return overuse_no(tables, row.fit);
}

std::string name_or_id(const DogmaTables& tables, int64_t type_id) {
  auto name = tables.type_name(type_id);
  return escape_html(name ? std::string(*name) : std::to_string(type_id));
}

std::string to_fly_cell(const DogmaTables& tables, const LabRow& row, const FittingAidResult* aids) {
  if (row.kind == LabRowKind::Plain) return "";
  if (!aids) {
    return row.stats.fits ? R"(<span class="muted">nothing extra</span>)"
                          : R"(<span class="bad small">no implant or fitting module found that makes it fit</span>)";
  }
  std::vector<std::string> items;
  for (int64_t implant : aids->implants) items.push_back("implant " + name_or_id(tables, implant));
  if (aids->swap) {
    // The pair holds the type taken out first and the module put in second, so the names appear in
    // reverse order.
    items.push_back(fmt::format("{} instead of {}", name_or_id(tables, aids->swap->second),
                                name_or_id(tables, aids->swap->first)));
  }
  return fmt::format(R"(<span class="small">{}</span><br><b>+{}</b>)", fmt::join(items, "<br>"),
                     base::format_compact_number(aids->cost));
}

std::string rigs_taken_out_cell(const DogmaTables& tables, std::span<const int64_t> plain_rigs, const LabRow& row) {
  if (!row.rig) return "";
  std::vector<int64_t> pool;
  for (const FitModule& module : row.fit.modules) pool.push_back(module.type_id);
  std::vector<std::string> taken_out;
  for (int64_t rig : plain_rigs) {
    // Each match uses up one module of the pool, so duplicates are counted: plain rigs A, A, B
    // against a row holding one A and a new rig of another type list one A and B as taken out.
    auto found = std::ranges::find(pool, rig);
    if (found != pool.end()) {
      pool.erase(found);
    } else {
      auto name = tables.type_name(rig);
      taken_out.push_back(escape_html(name ? *name : std::string_view()));
    }
  }
  if (taken_out.empty()) return "none (a free rig slot)";
  return fmt::format(R"(<span class="small">{}</span>)", fmt::join(taken_out, "<br>"));
}

std::string modules_cost_cell(const LabPrices& prices, const LabRow& row) {
  if (row.fit.modules.empty()) return "0";
  if (prices.empty()) return "0 +?";
  double sum = 0;
  bool average = false, missing = false;
  for (const FitModule& module : row.fit.modules) {
    auto price = prices.find(module.type_id);
    // A module without a price is left out of the sum and marked by the +? at the end, so the sum
    // then covers only the priced modules. One average price is enough to put a tilde before the
    // whole sum.
    if (price == prices.end()) {
      missing = true;
      continue;
    }
    sum += price->second.price;
    average = average || price->second.average;
  }
  return fmt::format("{}{}{}", average ? "~" : "", base::format_compact_number(sum), missing ? " +?" : "");
}

std::string can_fly_cell(const DogmaTables& tables, const PilotSkills& skills, const LabRow& row) {
  // Hull, modules and implants go into one call, so a row whose fit holds implants also asks for
  // their skills.
  std::vector<int64_t> types{row.fit.ship_type_id};
  for (const FitModule& module : row.fit.modules) types.push_back(module.type_id);
  types.insert(types.end(), row.fit.implants.begin(), row.fit.implants.end());
  size_t missing = collect_required_skills(tables, types, skills).size();
  if (missing > 0) {
    return fmt::format(R"(<span class="bad">{} missing</span>)", base::format_count(static_cast<int64_t>(missing), "skill"));
  }
  return std::string(YES);
}

std::string overall_cell(const LabRow& row) {
  if (row.kind == LabRowKind::Plain) return "baseline";
  if (!row.stats.fits) return R"(<span class="muted">n/a</span>)";
  bool good = row.score > 0;
  // The score is a fraction: 0.034 shows as +3.4%. A negative number brings its own minus sign, so
  // only a gain gets a sign added.
  return fmt::format(R"(<b class="{}">{}{:.1f}%</b>)", good ? "good" : "bad", good ? "+" : "", row.score * 100);
}

std::string capacitor_cell(const FitStats& stats) {
  // Stability is asked first; stats with neither value give an empty cell.
  if (stats.cap_stable) return fmt::format("stable {:.0f}%", *stats.cap_stable);
  if (stats.cap_lasts) return format_minutes_seconds(*stats.cap_lasts);
  return "";
}

}  // namespace

void render_lab_row(std::span<const LabColumn> columns, std::vector<LabTableRow>& rows, std::string_view label,
                    const LabCell& cell) {
  LabTableRow row{std::string(label), {}};
  for (const LabColumn& column : columns) {
    // The pointers lead into the column's optionals and are null for empty ones. The cell function
    // runs before this returns, so it may capture the caller's locals by reference.
    row.cells.push_back(cell(column.row, column.maxed ? &*column.maxed : nullptr, column.aids ? &*column.aids : nullptr));
  }
  rows.push_back(std::move(row));
}

std::string join_lab_header_cells(std::span<const LabColumn> columns) {
  std::string out;
  // The label goes in as markup, unlike the row labels, which join_lab_rows escapes.
  for (const LabColumn& column : columns) out += "<th>" + column.label + "</th>";
  return out;
}

std::string join_lab_rows(std::span<const LabTableRow> rows) {
  std::string out;
  for (const LabTableRow& row : rows) {
    out += fmt::format(R"(<tr><td class="muted">{}</td>{}</tr>)", escape_html(row.label), join_num_cells(row.cells));
  }
  return out;
}

std::string join_num_cells(std::span<const std::string> texts) {
  std::string out;
  for (const std::string& text : texts) out += R"(<td class="num">)" + text + "</td>";
  return out;
}

std::string lab_change_badge(double value, double base, bool lower_is_better) {
  // A base near zero gives no usable ratio, so there is no badge.
  if (std::abs(base) < FIT_TOLERANCE) return "";
  double rel = (value - base) / base;
  // Changes under 0.05% would print as 0.0% and are left out; the negated comparison drops
  // not-a-number as well.
  if (!(std::abs(rel) >= 0.0005)) return "";
  // An align time of 9 against 10 gives -0.1 and, with lower_is_better, a good badge reading
  // -10.0%.
  bool better = lower_is_better ? rel < 0 : rel > 0;
  return fmt::format(R"( <span class="{} small">{}{:.1f}%</span>)", better ? "good" : "bad", rel > 0 ? "+" : "",
                     rel * 100);
}

// Names each resource used beyond its output by more than FIT_TOLERANCE: 512 CPU used of 500 gives
// "CPU 512/500". A fit within all three outputs gives an empty text.
std::string describe_fit_overuse(const DogmaTables& tables, const Fit& fit) {
  const FitResources r = compute_fit_resources(DogmaFit::build(tables, fit));
  std::vector<std::string> parts;
  auto over = [&](std::string_view name, double used, double output) {
    if (used > output + FIT_TOLERANCE) parts.push_back(fmt::format("{} {:.0f}/{:.0f}", name, used, output));
  };
  over("CPU", r.cpu_used, r.cpu_output);
  over("grid", r.powergrid_used, r.powergrid_output);
  over("calibration", r.calibration_used, r.calibration_output);
  return fmt::format("{}", fmt::join(parts, ", "));
}

std::vector<LabTableRow> build_lab_table_rows(const LabTableInputs& in) {
  const DogmaTables& tables = in.tables;
  std::vector<LabTableRow> rows;
  auto add = [&](std::string_view label, const LabCell& cell) { render_lab_row(in.columns, rows, label, cell); };
  // Adapts a function of the row alone to the three arguments a LabCell is called with.
  auto by_row = [](auto cell) {
    return [cell](const LabRow& row, const LabRow*, const FittingAidResult*) { return cell(row); };
  };
  // A figure with its change against the plain column.
  auto figure = [&](std::string_view label, double FitStats::*field, bool lower_is_better, auto text) {
    // The member pointer picks the same field from the row and from plain_stats, so a value is
    // compared only with its own counterpart.
    add(label, by_row([&in, field, lower_is_better, text](const LabRow& row) {
          return text(row.stats.*field) + lab_change_badge(row.stats.*field, in.plain_stats.*field, lower_is_better);
        }));
  };
  auto grouped = [](unsigned decimals, std::string_view unit) {
    return [decimals, unit](double value) { return base::format_grouped_number(value, decimals) + std::string(unit); };
  };

  add("Possible?", [&](const LabRow& row, const LabRow* maxed, const FittingAidResult* aids) {
    return possible_cell(tables, in.form, row, maxed, aids);
  });
  add("To fly it", [&](const LabRow& row, const LabRow*, const FittingAidResult* aids) {
    return to_fly_cell(tables, row, aids);
  });
  add("Rigs taken out", by_row([&](const LabRow& row) { return rigs_taken_out_cell(tables, in.plain_rigs, row); }));
  add("Matching modules",
      by_row([](const LabRow& row) { return row.rig ? fmt::format("{:.0f}", row.matched) : std::string(); }));
  add("Rig bonus", by_row([](const LabRow& row) {
        return row.top_bonus ? fmt::format("+{:.0f}%", *row.top_bonus) : std::string();
      }));
  add("Faction modules", by_row([](const LabRow& row) {
        return row.kind == LabRowKind::Plain ? std::string() : std::to_string(row.swaps);
      }));
  figure("DPS", &FitStats::dps, false, grouped(0, ""));
  figure("Repairs / s", &FitStats::repairs, false, grouped(1, ""));
  figure("EHP", &FitStats::ehp, false, grouped(0, ""));
  figure("Speed", &FitStats::speed, false, grouped(0, " m/s"));
  figure("Align", &FitStats::align, true, [](double value) { return fmt::format("{:.1f} s", value); });
  figure("Signature", &FitStats::signature, true, grouped(0, " m"));
  add("Weapon range", by_row([&in](const LabRow& row) {
        // Without a range the cell stays blank instead of showing 0.0 km. The stats hold metres,
        // so 24500 shows as 24.5 km.
        if (row.stats.weapon_range <= 0) return std::string();
        return fmt::format("{:.1f} km{}", row.stats.weapon_range / 1000,
                           lab_change_badge(row.stats.weapon_range, in.plain_stats.weapon_range, false));
      }));
  add("Capacitor", by_row([](const LabRow& row) { return capacitor_cell(row.stats); }));
  // One mining column is enough to add the row for all columns, which keeps the table's cells
  // aligned; without one the row is left out.
  if (std::ranges::any_of(in.columns, [](const LabColumn& column) { return column.row.stats.mining > 0; })) {
    figure("Mining", &FitStats::mining, false, [](double value) { return fmt::format("{:.2f} m3/s", value); });
  }
  add("Modules cost", by_row([&in](const LabRow& row) { return modules_cost_cell(in.prices, row); }));
  // render_lab_row copies the label into the row, so the temporary string only has to last for
  // this call.
  add(fmt::format("Can {} fly it?", in.pilot_label),
      by_row([&](const LabRow& row) { return can_fly_cell(tables, in.skills, row); }));
  add(fmt::format("Overall for {}", in.activity_title), by_row(overall_cell));
  return rows;
}

std::string_view lab_kind_word(LabRowKind kind) {
  switch (kind) {
    case LabRowKind::MaxedWithRig: return "maxed + Synchronizer";
    case LabRowKind::MostThatFits: return "Synchronizer, most that fits";
    case LabRowKind::SameModulesNoRig: return "faction modules, no rig";
    // The plain kind and any value outside the enum share this word.
    default: return "plain T2";
  }
}

}  // namespace brelvix::domain
