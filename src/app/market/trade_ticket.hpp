// The one trade ticket of the process and its entry points: the hotkey commands, the ticket
// panel's actions and the view the panel shows. Each takes the ticket lock for its whole run,
// the providers' reads and the effects included, so commands are applied one at a time.
#pragma once

#include <string>
#include <string_view>

#include "domain/ticket/trade_ticket.hpp"

namespace brelvix::app {

struct TicketAnswer {
  bool ok = false;
  std::string message;
  bool operator==(const TicketAnswer&) const = default;
};

// "ticket.next", "ticket.skip", "ticket.copy_qty" and "ticket.cycle_mode". The answer is the
// mode's title, " — ", then the current item's name and the ticket's message (or the message
// alone without an item); any other command fails with "Unknown hotkey {}." and changes nothing.
TicketAnswer run_ticket_command(std::string_view command);

// The panel's buttons: "next", "skip", "qty", "mode" run the commands; "price" copies the price
// again and "reset" lets skipped items come round, both answering the ticket's message.
TicketAnswer run_ticket_action(std::string_view action);

// What the panel shows now; never runs a command.
domain::TicketView current_ticket_view();

// Forgets the ticket: the next entry point makes a fresh one. Each test starts on its own.
void forget_trade_ticket();

}  // namespace brelvix::app
