/*
 * Orders pilots by two computed keys, manufacturing slots and then summed industry skill levels,
 * both descending. Only the borrowed pointers move.
 */
#include "domain/industry/build_order.hpp"

#include <algorithm>
#include <cstdint>

#include "domain/industry/job_time.hpp"

namespace brelvix::domain {

void sort_pilots_by_build_slots(std::vector<const IndustryPilot*>& pilots, const SkillIds& skill_ids) {
  struct Rank {
    int32_t slots;
    int64_t industry;  // unclamped levels, summed without overflow
  };
  auto rank = [&](const IndustryPilot* pilot) {
    return Rank{manufacturing_slots(pilot->skill_level(skill_ids, "Mass Production"),
                                    pilot->skill_level(skill_ids, "Advanced Mass Production")),
                int64_t{pilot->skill_level(skill_ids, "Industry")} + pilot->skill_level(skill_ids, "Advanced Industry")};
  };
  // Slots decide first and the skill sum only breaks ties: 11 slots with a sum of 5 go before 10
  // slots with a sum of 10.
  std::ranges::stable_sort(pilots, [&](const IndustryPilot* a, const IndustryPilot* b) {
    Rank ra = rank(a);
    Rank rb = rank(b);
    if (ra.slots != rb.slots) return ra.slots > rb.slots;
    return ra.industry > rb.industry;
  });
}

}  // namespace brelvix::domain
