/*
 * Draws the body of a pilot's page for the tab asked for. The snapshot is obtained before the tab
 * is looked at, so a pilot without one gets the failure panel on any tab. Skills and the overview
 * are then drawn from that snapshot, while the saved fits and the listed ESI tabs are handed just
 * the character id.
 */
#include "app/pilot/character_page.hpp"

#include <vector>

#include <fmt/format.h>

#include "app/pilot/assets_tab.hpp"
#include "app/pilot/character_overview.hpp"
#include "app/pilot/loyalty_contracts_tabs.hpp"
#include "app/pilot/notifications_tab.hpp"
#include "app/pilot/pilot_html.hpp"
#include "app/pilot/pilot_snapshot.hpp"
#include "app/pilot/pilot_tab_panel.hpp"
#include "app/pilot/saved_fits_tab.hpp"
#include "base/format.hpp"

namespace brelvix::app {
namespace {

// Ties a tab's name to its panel title, its ESI read and the function that draws the answer.
struct EsiListTab {
  std::string_view tab;
  std::string_view title;
  std::string_view path;
  PilotTabBody body;
};

const std::vector<EsiListTab>& esi_list_tabs() {
  static const std::vector<EsiListTab> tabs = {
      {"alerts", "Alerts", "/notifications", json_tab(render_pilot_notifications)},
      {"assets", "Assets", "/assets", read_pilot_assets_tab},
      {"loyalty", "Loyalty", "/loyalty/points", json_tab(render_pilot_loyalty)},
      {"contracts", "Contracts", "/contracts", json_tab(render_pilot_contracts, TabPages::EveryJoined)},
  };
  return tabs;
}

std::string skills_tab(const PilotSnapshot& snapshot) {
  // Checked first, because an unread list would otherwise look like a pilot without skills.
  if (const SnapshotFailure* unread = snapshot.failure_of("/skills")) return simple_panel("Skills", bad_paragraph(unread->error));
  std::string rows;
  for (const SnapshotSkill& skill : snapshot.skills) {
    rows += fmt::format(R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td></tr>)", base::escape_html(skill.name),
                        skill.level, base::format_grouped_number(static_cast<double>(skill.skillpoints), 0));
  }
  return simple_panel("Skills", R"(<table><thead><tr><th>Skill</th><th class="num">Level</th><th class="num">SP</th></tr></thead><tbody>)" +
                                    rows + "</tbody></table>");
}

}  // namespace

std::string render_character_page(int64_t character_id, std::string_view tab, bool refresh) {
  // Has to come before pilot_snapshot, which would otherwise return the cached copy while it is
  // still fresh.
  if (refresh) forget_pilot_snapshot(character_id);
  auto snapshot = pilot_snapshot(character_id);
  if (!snapshot) return simple_panel("Character", bad_paragraph(snapshot.error()));
  if (tab == "skills") return skills_tab(*snapshot);
  if (tab == "fittings") return render_saved_fits_tab(character_id);
  for (const EsiListTab& list : esi_list_tabs()) {
    if (tab == list.tab) return render_pilot_tab_panel(character_id, list.title, list.path, list.body);
  }
  // Reached by "overview" and by any name no branch above knows.
  return render_character_overview(*snapshot);
}

// A missing character id becomes 0, and only the exact query value "1" refreshes.
std::string render_character_tab(const ScreenRequest& request, const PilotSource&) {
  return render_character_page(request.character_id.value_or(0), request.tab.value_or("overview"),
                               query_value(request.query, "refresh") == "1");
}

}  // namespace brelvix::app
