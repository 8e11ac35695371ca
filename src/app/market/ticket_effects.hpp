// What the trade ticket and the market pages do outside the dashboard: open an item's market
// window in a pilot's game client (through ESI, as that pilot), copy a text to the clipboard,
// and remember what the player acted on. The Open buttons of the market, industry and LP pages
// open and copy the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "domain/ticket/trade_ticket.hpp"

namespace brelvix::app {

inline constexpr std::string_view OPEN_WINDOW_SCOPE = "esi-ui.open_window.v1";

// An empty name chooses the trader, else the first main. The result names the pilot it chose.
domain::MarketOpenResult open_in_game_market(std::string_view pilot, int64_t type_id);

// Called with the pilot's name after a market window opened in that pilot's client; the client
// previews install theirs (it brings the client to the front when the player asks for that).
// Without one nothing happens.
void install_focus_after_open(std::function<void(std::string_view)> focus);

// The process-wide effects the ticket runs with: the opener above, the system clipboard and
// the market marks.
domain::TicketEffects& ticket_effects();

}  // namespace brelvix::app
