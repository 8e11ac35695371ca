// The pieces of the LP store page that stand on their own: the figures every table derives from
// an offer, the item icon, the filter bar, the store cell, the offer inspector and the page's
// two scripts (the filter, which keeps the pilot and faction choices in the browser, and the
// inspector, which shows a clicked offer). Pure renderers over the last scan result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/lp/lp_scan_result.hpp"

namespace brelvix::app {

// Cost of one redemption: the store's ISK, the hand-in items and the courier.
double lp_redemption_cost(const domain::LpOfferValue& value);
// Per LP; 0 for an LP cost below 1.
double lp_isk_per_lp(double profit, int64_t lp_cost);
// Corporation id × 1,000,000 + offer id: names an offer in links, rows and templates.
int64_t lp_offer_key(const domain::ValuedLpOffer& offer);
// No decimals, no separator, ties to even.
std::string lp_whole(double value);
// "s" unless the count is 1.
std::string_view lp_plural(double count);

// The scan's corporation of that id; null for one it doesn't hold.
const domain::LpCorporation* lp_corporation_of(const domain::LpScanResult& result, int64_t corporation_id);

// The 20-pixel icon of the tables.
std::string lp_item_icon(int64_t type_id);

std::string render_lp_filter_bar(const domain::LpScanResult& result);

// The station with its jumps from home, or "no high-sec store".
std::string render_lp_store_cell(const domain::LpCorporation* corporation);

std::string render_lp_offer_inspector(const domain::ValuedLpOffer& offer, const domain::LpScanResult& result);

// Hides rows by pilot, faction, affordability, hub sales and search text; keeps the pilot and
// faction choices under "brelvix.lp.pilot" and "brelvix.lp.hidden".
extern const std::string_view LP_FILTER_SCRIPT;
// Shows a clicked "All offers" row's inspector template in the inspector panel.
extern const std::string_view LP_INSPECTOR_SCRIPT;

}  // namespace brelvix::app
