#include "domain/gank/highsec_systems.hpp"

namespace brelvix::domain {

void gank_keep_highsec(const std::map<int64_t, uint32_t>& walk,
                       const SystemSecurityLookup& security, std::set<int64_t>& watched) {
  for (const auto& [system_id, jumps] : walk) {
    // A not-a-number security fails the comparison and is left out.
    if (auto status = security(system_id); status && *status >= HIGHSEC_MIN_SECURITY) {
      watched.insert(system_id);
    }
  }
}

}  // namespace brelvix::domain
