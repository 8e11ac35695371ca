/*
 * Each program is replayed into an hourly yield, added to its system's sums, and the sums are
 * turned into averages at the end. Averaging last makes a program with more heads weigh more in
 * the yield per head.
 */
#include "domain/pi/extraction_measure.hpp"

#include <algorithm>
#include <cmath>

#include "domain/pi/extractor.hpp"

namespace brelvix::domain {

std::optional<double> measured_hourly_units(const ExtractorProgram& program) {
  if (!program.install_time || !program.expiry_time) return std::nullopt;
  // Written as negated comparisons so that NaN is turned away too.
  if (!(program.qty_per_cycle > 0) || !(program.cycle_time > 0)) return std::nullopt;
  if (!(*program.install_time < *program.expiry_time)) return std::nullopt;
  const double length = *program.expiry_time - *program.install_time;
  const double cycles = std::max(std::round(length / program.cycle_time), 0.0);
  // This limit must come before the cast below, since converting a double too large for the
  // integer type is undefined. A length under half a cycle rounds to 0, which simulate_extractor
  // refuses.
  if (!(cycles <= static_cast<double>(MOST_MEASURED_CYCLES))) return std::nullopt;
  auto per_head = simulate_extractor(program.qty_per_cycle, program.cycle_time, static_cast<uint64_t>(cycles),
                                     program.heads);
  if (!per_head) return std::nullopt;
  const double hourly = static_cast<double>(program.heads) * *per_head;
  // A quantity near the largest double sums to infinity, which no rate can be planned at.
  if (!std::isfinite(hourly)) return std::nullopt;
  return hourly;
}

bool add_measured_program(const ExtractorProgram& program, ExtractionSums& sums) {
  auto hourly = measured_hourly_units(program);
  if (!hourly) return false;
  sums.hourly += *hourly;
  sums.heads += program.heads;
  sums.extractors += 1;
  // Both times can be read here because a measured yield exists only when they are set.
  sums.days += (*program.expiry_time - *program.install_time) / 86400;
  return true;
}

MeasuredYields measured_yields(const ExtractionBySystem& sums) {
  MeasuredYields yields;
  for (const auto& [system, measured] : sums) {
    if (measured.heads == 0) continue;
    yields[system] = {measured.hourly / static_cast<double>(measured.heads), measured.extractors,
                      measured.days / static_cast<double>(measured.extractors)};
  }
  return yields;
}

}  // namespace brelvix::domain
