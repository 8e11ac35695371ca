// How long manufacturing and blueprint research take, and how many manufacturing jobs one
// pilot may run at once. Skill levels are clamped to 0..5, time efficiency to 0..20.
#pragma once

#include <array>
#include <cstdint>

namespace brelvix::domain {

// One factor per research step from level n to n + 1 (n = 0..9); the first equals the
// divisor in research_time, so level 1 takes exactly the base time.
inline constexpr std::array<int64_t, 10> RESEARCH_LEVEL_FACTORS = {105,  250,   595,   1414,   3360,
                                                                   8000, 19000, 45255, 107700, 256000};

// Seconds for one run.
double manufacturing_time(int64_t base_time, int32_t time_efficiency, int32_t industry, int32_t advanced_industry);

// 1 to 11.
int32_t manufacturing_slots(int32_t mass_production, int32_t advanced_mass_production);

// Seconds to research a blueprint from one level to another. Levels are divided by `step`
// (1 for material efficiency, 2 for time efficiency, which moves in steps of 2 %); the
// reduction is capped at 0.9.
double research_time(int64_t base_time, int32_t from_level, int32_t to_level, int32_t step, double reduction);

}  // namespace brelvix::domain
