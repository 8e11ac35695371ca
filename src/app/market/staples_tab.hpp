// The Staples tab of the Flip finder: the add box with item names suggested while typing, up
// to eight staples suggested from the pilots' profitable trades of the last 30 days, and one
// row per staple as the evaluation sees it now (status, buy price to copy, margin, profit a
// day, the advice and Remove).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "domain/finance/trade_lots.hpp"

namespace brelvix::app {

inline constexpr size_t MAX_STAPLE_SUGGESTIONS = 8;

// Never fails: an evaluation error shows under the add form instead of the table.
std::string render_staples_tab();

struct StapleSuggestion {
  std::string name;  // the universe's name, else the id in decimal
  int64_t type_id = 0;
  double profit = 0;  // over the window, 0 when the summary lacks the type
};

StapleSuggestion staple_suggestion_for_type(int64_t type_id, const std::map<int64_t, std::string>& names,
                                            const std::map<int64_t, domain::ItemTradeProfit>& summary);

}  // namespace brelvix::app
