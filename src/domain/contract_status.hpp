// The state of a pilot's contract as the game has it. ESI keeps the status "outstanding" on a
// contract nobody accepted once it has expired; only its date_expired tells. The Contracts tab
// and the industry ledger's couriers read the state through here.
#pragma once

#include <string_view>

namespace brelvix::domain {

// "expired" for an outstanding contract whose `date_expired` (ESI's instant text) is not after
// `now` (Unix seconds); otherwise `status` as ESI sent it. An unreadable date keeps the status.
std::string_view contract_status(std::string_view status, std::string_view date_expired, double now);

}  // namespace brelvix::domain
