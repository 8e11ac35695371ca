#include "domain/industry/job_time.hpp"

#include <algorithm>

namespace brelvix::domain {

double manufacturing_time(int64_t base_time, int32_t time_efficiency, int32_t industry, int32_t advanced_industry) {
  double te = std::clamp(time_efficiency, 0, 20);
  double without_skills = (1 - te / 100) * static_cast<double>(base_time);
  double industry_factor = 1 - 0.04 * std::clamp(industry, 0, 5);
  double advanced_factor = 1 - 0.03 * std::clamp(advanced_industry, 0, 5);
  return advanced_factor * (industry_factor * without_skills);
}

int32_t manufacturing_slots(int32_t mass_production, int32_t advanced_mass_production) {
  return 1 + std::clamp(mass_production, 0, 5) + std::clamp(advanced_mass_production, 0, 5);
}

double research_time(int64_t base_time, int32_t from_level, int32_t to_level, int32_t step, double reduction) {
  // Callers pass 1 or 2; a step below 1 would divide by zero, so it counts as 1.
  int32_t divisor = std::max(step, 1);
  int32_t to = std::clamp(to_level / divisor, 0, 10);
  int32_t from = std::min(std::max(from_level / divisor, 0), to);
  int64_t factors = 0;
  for (int32_t level = from; level < to; ++level) factors += RESEARCH_LEVEL_FACTORS[level];
  double r = std::clamp(reduction, 0.0, 0.9);
  return (1 - r) * ((static_cast<double>(base_time) * static_cast<double>(factors)) / 105);
}

}  // namespace brelvix::domain
