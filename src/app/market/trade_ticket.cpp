/*
 * Holds the process's single trade ticket and applies commands, button actions and view reads to
 * it under one mutex. The ticket is made by whichever entry point comes first, and the domain
 * functions then change it with the effects passed in. Because the providers and effects run
 * inside the lock, nothing they call may enter this API again.
 */
#include "app/market/trade_ticket.hpp"

#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "app/market/ticket_effects.hpp"
#include "app/market/ticket_providers.hpp"

namespace brelvix::app {
namespace {

// The ticket lock; commands wait on it in no promised order.
std::mutex ticket_mutex;
std::optional<domain::TicketState> ticket;

// Made on first use, with the lock held.
domain::TicketState& init_trade_ticket() {
  if (!ticket) {
    // Ties each mode to the function that supplies its queue. Both selling modes share
    // ticket_sell_entries, and the flag picks hangar goods (false) or orders to re-price (true).
    ticket = domain::new_ticket_state({{"buy", ticket_buy_entries},
                                       {"sell", [] { return ticket_sell_entries(false); }},
                                       {"undercut", [] { return ticket_sell_entries(true); }}});
  }
  return *ticket;
}

// With an entry the line reads "title — name message", without one "title — message", so a
// hotkey's answer makes sense without the panel in view.
std::string summary(const domain::TicketView& view) {
  if (view.entry) return fmt::format("{} \u2014 {} {}", view.title, view.entry->name, view.message);
  return fmt::format("{} \u2014 {}", view.title, view.message);
}

}  // namespace

TicketAnswer run_ticket_command(std::string_view command) {
  std::lock_guard lock(ticket_mutex);
  domain::TicketState& state = init_trade_ticket();
  domain::TicketEffects& effects = ticket_effects();
  if (command == "ticket.next") return {true, summary(domain::ticket_next(state, effects))};
  if (command == "ticket.skip") return {true, summary(domain::ticket_skip(state, effects))};
  if (command == "ticket.copy_qty") return {true, summary(domain::ticket_copy_quantity(state, effects))};
  if (command == "ticket.cycle_mode") return {true, summary(domain::ticket_cycle_mode(state))};
  return {false, fmt::format("Unknown hotkey {}.", command)};
}

TicketAnswer run_ticket_action(std::string_view action) {
  // These four return before any lock is taken here, because run_ticket_command locks the same
  // non-recursive mutex. Moving the lock to the top of the function would deadlock them.
  if (action == "next") return run_ticket_command("ticket.next");
  if (action == "skip") return run_ticket_command("ticket.skip");
  if (action == "qty") return run_ticket_command("ticket.copy_qty");
  if (action == "mode") return run_ticket_command("ticket.cycle_mode");
  if (action == "price" || action == "reset") {
    std::lock_guard lock(ticket_mutex);
    domain::TicketState& state = init_trade_ticket();
    domain::TicketView view =
        action == "price" ? domain::ticket_copy_price(state, ticket_effects()) : domain::ticket_reset_skipped(state);
    return {true, view.message};
  }
  return {false, "Unknown ticket action."};
}

domain::TicketView current_ticket_view() {
  std::lock_guard lock(ticket_mutex);
  return domain::ticket_view(init_trade_ticket());
}

void forget_trade_ticket() {
  // Waits for a running command to finish, so the ticket isn't destroyed while one still uses it.
  std::lock_guard lock(ticket_mutex);
  ticket.reset();
}

}  // namespace brelvix::app
