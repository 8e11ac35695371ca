#include "app/finance/wallet_tab.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/finance/money_html.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "base/format.hpp"

namespace brelvix::app {

std::string render_pilot_wallet_tab(const ScreenRequest& request, const PilotSource& source) {
  PilotList listed = source();
  PilotSummary pilot{.character_id = request.character_id.value_or(0)};
  if (listed) {
    auto stored = std::ranges::find(*listed, pilot.character_id, &PilotSummary::character_id);
    if (stored != listed->end()) pilot = *stored;
  }
  auto figures = load_finance_figures(readmodel_db_path(), pilot_refs({pilot}), utc_today());
  if (!figures) return simple_panel("Wallet", "<p>Couldn't read the wallet archive.</p>");
  const domain::FinanceFlows& flows = figures->flows;

  std::string wallet = "-";
  std::string worth = "-";
  auto row = std::ranges::find(flows.pilots, pilot.character_id, &domain::PilotWorthRow::character_id);
  if (row != flows.pilots.end()) {
    wallet = base::format_compact_number(row->wallet);
    worth = base::format_compact_number(domain::pilot_worth(*row));
  }
  auto month = flows.pilot_flows.find(pilot.character_id);
  double net = month == flows.pilot_flows.end() ? 0 : domain::earned_figures(month->second).net;
  return key_figures({key_figure("Wallet", wallet), key_figure("Worth", worth),
                      key_figure("30-day net", base::format_compact_number(net), good_or_bad(net))}) +
         fmt::format(R"(<p class="muted small">From the local journal archive for {}.</p>)",
                     base::escape_html(pilot.name));
}

}  // namespace brelvix::app
