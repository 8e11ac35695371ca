// The trade ticket panel of /ticket: the mode, the item being worked with its price and
// quantity, how many are left in the pass, the ticket's last message and the buttons that
// post the panel's actions.
#pragma once

#include <string>

#include "domain/ticket/trade_ticket.hpp"

namespace brelvix::app {

// The panel of the process's ticket (made when it didn't exist yet).
std::string render_ticket_panel();

std::string ticket_panel_html(const domain::TicketView& view);

}  // namespace brelvix::app
