/*
 * Shows one pilot's wallet figures from the archive. It finds the pilot among the stored ones,
 * loads the figures for today's UTC date and lays out three key figures, or a short message when
 * the archive can't be read.
 */
#include "app/finance/wallet_tab.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/finance/money_html.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "base/format.hpp"

namespace brelvix::app {

std::string render_pilot_wallet_tab(const ScreenRequest& request, const PilotSource& source) {
  PilotList listed = source();
  // An unreadable pilot list counts as an empty one. The pilot then keeps just the requested id
  // and an empty name, and the figures are still loaded by that id.
  std::vector<PilotSummary> stored = listed ? std::move(*listed) : std::vector<PilotSummary>{};
  PilotSummary pilot{.character_id = request.character_id.value_or(0)};
  if (auto found = std::ranges::find(stored, pilot.character_id, &PilotSummary::character_id); found != stored.end()) {
    pilot = *found;
  }
  // The stored pilots, so that the tab shares the pass the fleet's screens use.
  auto figures = load_pilot_wallet(readmodel_db_path(), pilot_refs(stored), pilot_refs({pilot}).front(), utc_today());
  if (!figures) return simple_panel("Wallet", "<p>Couldn't read the wallet archive.</p>");

  // Without flows for the month the net is 0, which good_or_bad classes as "good".
  double net = figures->month ? domain::earned_figures(*figures->month).net : 0;
  return key_figures({key_figure("Wallet", base::format_compact_number(figures->worth.wallet)),
                      key_figure("Worth", base::format_compact_number(domain::pilot_worth(figures->worth))),
                      key_figure("30-day net", base::format_compact_number(net), good_or_bad(net))}) +
         fmt::format(R"(<p class="muted small">From the local journal archive for {}.</p>)",
                     base::escape_html(pilot.name));
}

}  // namespace brelvix::app
