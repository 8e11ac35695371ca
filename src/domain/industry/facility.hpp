// What an Upwell structure and its rigs change about a manufacturing job: the material, time
// and job-cost multipliers, with rig bonuses scaled by the security of the structure's system.
#pragma once

#include <string_view>

namespace brelvix::domain {

struct FacilityBonus {
  double material = 1;
  double time = 1;
  double cost = 1;  // multiplies the system cost index in the job fee
};

// Rig bonuses grow in low and null security: 1.0 in high security, 1.9 in low, 2.1 in null.
double rig_security_multiplier(double security);

// Only "raitaru", "azbel" and "sotiyo" (exact lower case) give bonuses; any other facility
// is neutral and its rigs are ignored. Rigs are "t1" or "t2"; anything else is no rig.
FacilityBonus facility_bonuses(std::string_view facility, std::string_view me_rig, std::string_view te_rig,
                               double security);

}  // namespace brelvix::domain
