/*
 * Turns an outstanding status into expired by date; the result views a literal or the caller's
 * `status`, which must outlive it.
 */
#include "domain/contract_status.hpp"

#include "domain/esi_date.hpp"

namespace brelvix::domain {

std::string_view contract_status(std::string_view status, std::string_view date_expired, double now) {
  if (status != "outstanding") return status;
  std::optional<double> expires = parse_esi_datetime(date_expired);
  return expires && *expires <= now ? "expired" : status;
}

}  // namespace brelvix::domain
