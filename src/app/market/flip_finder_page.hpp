// The Flip finder page: the frame around its five tabs (the flip scan's status line, the tab
// links, the Rescan form, the trade-hub select and, for a type in the address, a 30-day price
// chart), the tab chosen, and the hub change behind the select.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/screens/screen_renderer.hpp"
#include "domain/hubs.hpp"

namespace brelvix::app {

// The tab words the frame knows; anything else is the Flips tab.
std::string flip_finder_tab_word(std::string_view tab);

// Never fails: every failure shows inside the page. A type id below 1 is no type.
std::string render_flip_finder_page(std::string_view tab, std::optional<int64_t> type_id, const QueryMap& query);

// The screens `flips` and `orders`.
std::string render_flips_screen(const ScreenRequest& request, const PilotSource& pilots);
std::string render_orders_screen(const ScreenRequest& request, const PilotSource& pilots);

// True when the stored hub changed, which starts a flip scan; the refusal of a station that
// is no trade hub, which changes nothing.
std::expected<bool, std::string> change_flip_hub(int64_t station_id);

std::string render_hub_select(std::span<const domain::TradeHub> hubs, const domain::TradeHub& current);
std::string render_hub_option(const domain::TradeHub& hub, bool selected);

}  // namespace brelvix::app
