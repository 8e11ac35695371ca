/*
 * Works out a facility's three job multipliers from fixed bonus tables for structures and rigs. A
 * structure's time and cost bonuses apply as they are, while the rig bonuses are first scaled by
 * the system's security.
 */
#include "domain/industry/facility.hpp"

#include <algorithm>
#include <optional>

#include "domain/system_security.hpp"

namespace brelvix::domain {
namespace {

struct StructureBonus {
  double time;
  double cost;
};

std::optional<StructureBonus> structure_bonus(std::string_view facility) {
  if (facility == "raitaru") return StructureBonus{0.15, 0.03};
  if (facility == "azbel") return StructureBonus{0.20, 0.04};
  if (facility == "sotiyo") return StructureBonus{0.30, 0.05};
  return std::nullopt;
}

double me_rig_bonus(std::string_view rig) { return rig == "t1" ? 0.02 : rig == "t2" ? 0.024 : 0; }
double te_rig_bonus(std::string_view rig) { return rig == "t1" ? 0.20 : rig == "t2" ? 0.24 : 0; }

}  // namespace

double rig_security_multiplier(double security) {
  return by_security_class(security, 1.0, 1.9, 2.1);
}

FacilityBonus facility_bonuses(std::string_view facility, std::string_view me_rig, std::string_view te_rig,
                               double security) {
  auto structure = structure_bonus(facility);
  if (!structure) return {};
  // An azbel with a t1 material rig and a t2 time rig in null security (2.1) gets material 0.99 ×
  // (1 − 0.042) = 0.94842, time (1 − 0.504) × 0.80 = 0.3968 and cost 0.96. The values are returned
  // by position, in FacilityBonus field order.
  double m = rig_security_multiplier(security);
  // The 0.99 is the structure's own material bonus, rigged or not.
  return {0.99 * (1 - me_rig_bonus(me_rig) * m), std::max(0.0, 1 - m * te_rig_bonus(te_rig)) * (1 - structure->time),
          1 - structure->cost};
}

}  // namespace brelvix::domain
