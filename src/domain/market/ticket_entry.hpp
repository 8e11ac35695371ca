// One item of the trade ticket's queue, also what the market mark writer stores a mark
// from. A plain value: made, copied and dropped freely, never referred to by identity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brelvix::domain {

struct TicketEntry {
  // Unique within its mode: the type id for "buy", "sell:" and the type id for "sell", the
  // order id for "undercut"; the ticket's done and skipped sets hold these.
  std::string key;
  int64_t type_id = 0;  // the market window opens for it
  std::string name;  // may be empty in an entry made only for a mark
  std::string character;  // the pilot who acts on it; empty when none is known
  std::string location;  // shown after the pilot's name
  std::optional<double> price;  // ISK, already in whole cents; absent copies nothing
  std::optional<int64_t> quantity;  // absent for re-pricing, whose order keeps its quantity

  bool operator==(const TicketEntry&) const = default;
};

}  // namespace brelvix::domain
