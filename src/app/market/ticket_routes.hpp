// The trade ticket's routes and the market pages' clipboard: the ticket page and its buttons,
// the desktop hotkeys' JSON posts, the Open buttons of the market, industry and LP pages, and
// the page script's last-resort copy.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "app/server/route_table.hpp"

namespace brelvix::app {

// The longest text the page script may hand the server's clipboard.
inline constexpr size_t MAX_COPY_BYTES = 500;

void add_ticket_routes(Router& router, const std::shared_ptr<const ServerState>& state);

// The command of a /hotkey body: {"command": "…"} (other keys ignored) or ["…"]. 400 for text
// that is not JSON, 422 for JSON of another shape.
std::expected<std::string, HttpResponse> read_hotkey_body(std::string_view body);

}  // namespace brelvix::app
