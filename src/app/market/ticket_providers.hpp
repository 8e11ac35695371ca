// Where the trade ticket's queues come from, read afresh at every step: the last flip scan
// for buying; the trader pilot's hangar at the hub for selling and that pilot's beaten orders
// there for re-pricing, both read from ESI as the pilot and priced by the scan's best prices.
// Called with the ticket lock held; each takes the flip-scan slot only to copy what it needs,
// then the character store.
#pragma once

#include "domain/ticket/trade_ticket.hpp"

namespace brelvix::app {

// The best flips, staples first.
domain::TicketEntries ticket_buy_entries();

// The trader's goods at the hub, or with `reprice` the trader's orders there that another
// trader beats.
domain::TicketEntries ticket_sell_entries(bool reprice);

}  // namespace brelvix::app
