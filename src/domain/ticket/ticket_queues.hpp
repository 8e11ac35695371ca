// The trade ticket's three queues worked out from what the providers read: the last flip
// scan's rows for buying, the trader's goods at the hub for selling, and the trader's orders
// at the hub that others have beaten for re-pricing. What the player has just acted on (the
// recent marks' keys) stays out. Pure; the readers of the ESI lists are lenient, so every
// element counts.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/industry/esi_readers.hpp"
#include "domain/market/flip_rows.hpp"
#include "domain/market/order_book.hpp"
#include "domain/market/own_orders.hpp"
#include "domain/market/ticket_entry.hpp"

namespace brelvix::domain {

inline constexpr size_t TICKET_BUY_LIMIT = 40;
inline constexpr size_t TICKET_SELL_LIMIT = 30;
// Days of sales a buy order stocks, a day less when the week fell and one more when it rose.
inline constexpr double TICKET_STOCK_DAYS = 3;

using TicketTypeNames = std::map<int64_t, std::string>;
using HubPrices = std::unordered_map<int64_t, BestPrices>;

// Units to buy for a flip: the days of stock by the trend, at least 1, at most half a day's
// volume when it is known.
int64_t ticket_buy_quantity(const FlipRow& row);

// Rows whose type id is not among `placed`, staples first, then most ISK a day (a row whose
// figure is not a number stays where it is); at most TICKET_BUY_LIMIT, acted on by `trader`.
std::vector<TicketEntry> buy_entries(std::vector<FlipRow> rows, const std::set<int64_t>& staples,
                                     const std::set<std::string>& placed, std::string_view trader);

// Units per type at the station from one page of a pilot's asset list: a stack counts its
// quantity, a stack of less than 2 counts 1. Assembled items (the docked ship, a container)
// can't be listed as they are and count nothing; so do items inside another.
void add_station_units(std::span<const AssetRow> page, int64_t station_id, std::map<int64_t, int64_t>& units);

// The same of a page as nlohmann read it, every element as read_asset_row reads it.
void add_station_units(const nlohmann::json& page, int64_t station_id, std::map<int64_t, int64_t>& units);

// One entry per type held, priced one tick below the best sell, unless listed lately
// (`listed` holds "{pilot}:{type id}") or without a best sell; at most TICKET_SELL_LIMIT.
std::vector<TicketEntry> sell_entries(const std::map<int64_t, int64_t>& units, const HubPrices& prices,
                                      const std::set<std::string>& listed, const TicketTypeNames& names,
                                      std::string_view pilot);

// The pilot's orders at the station that another trader beats, in the list's order, priced to
// beat; orders re-priced lately (`modified` holds order ids) are left out.
std::vector<TicketEntry> reprice_entries(const std::vector<OwnOrder>& orders, int64_t station_id,
                                         const HubPrices& prices, const std::set<std::string>& modified,
                                         const TicketTypeNames& names, std::string_view pilot);

}  // namespace brelvix::domain
