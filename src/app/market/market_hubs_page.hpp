// The Market hubs page (`/market`): find an item by name, then quote it at all five trade
// hubs at once (lowest sell, highest buy, the last day's average trade price, daily volume),
// with the spread between the cheapest hub and the best buyer and 30 days of the home
// region's prices.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

// Every failure of the data sources shows in the page; the error is a hub worker thread that
// couldn't be started.
std::expected<std::string, std::string> render_market_hubs_page(std::string_view q, std::optional<int64_t> type_id);

// The screen `market`: `q` as it came and `type_id` when it is a signed 64-bit decimal.
std::string render_market_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
