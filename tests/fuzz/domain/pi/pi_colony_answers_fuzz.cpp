// The ESI answers the daily colony record and the PI scan read: the planets list, a planet's
// pins with their extractor details, times and heads and its schematics, and the skills list.
// Whatever they hold, the readers give values, a colony's output is a known product at a rate
// that is a number, and a measured yield is a finite rate.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/pi/colony_answers.hpp"
#include "domain/pi/colony_output.hpp"
#include "domain/pi/extraction_measure.hpp"

namespace {

// Raw 2268 makes 2393 (schematic 121), which makes 9838 (schematic 126).
const brelvix::domain::PiRecipes& recipes() {
  static const brelvix::domain::PiRecipes book = {
      {"Bacteria", {{2268, 3000}}, {"Barren"}, 121, 1800, 2393, 20},
      {"Fertilizer", {{2393, 40}}, {"Barren"}, 126, 3600, 9838, 5},
  };
  return book;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::domain;
  nlohmann::json value =
      nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (value.is_discarded()) return 0;
  (void)read_colony_list(value);
  if (applied_skill_level(value, 2505) > 5) __builtin_trap();

  // The scan's readers: whatever the answer, a measured yield is a finite rate per head.
  (void)read_pi_colonies(value);
  (void)read_skill_levels(value);
  ExtractionBySystem sums;
  for (const ExtractorProgram& program : read_extractor_programs(value)) add_measured_program(program, sums[0]);
  for (const auto& [system, yield] : measured_yields(sums)) {
    if (!std::isfinite(yield.per_head) || yield.extractors == 0) __builtin_trap();
  }

  ColonyLayout layout = read_colony_layout(value, "2026-08-18T12:00:00Z");
  static const auto by_id = schematics_by_id(recipes());
  static const auto by_output = schematics_by_output(recipes());
  static const TierMap tiers{{2268, 0}, {2393, 1}, {9838, 2}};
  auto output = colony_daily_output(layout.factory_schematics, layout.extraction, by_id, by_output, tiers);
  if (output && std::isnan(output->units_per_hour)) __builtin_trap();
  return 0;
}
