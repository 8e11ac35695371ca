#include "app/pilot/character_page.hpp"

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

struct EsiListTab {
  std::string_view tab;
  std::string_view title;
  std::string_view path;
  std::string (*render)(const core::EsiClient&, const nlohmann::json&);
};

constexpr EsiListTab ESI_LIST_TABS[] = {
    {"alerts", "Alerts", "/notifications", render_pilot_notifications},
    {"assets", "Assets", "/assets", render_pilot_assets},
    {"loyalty", "Loyalty", "/loyalty/points", render_pilot_loyalty},
    {"contracts", "Contracts", "/contracts", render_pilot_contracts},
};

std::string skills_tab(const PilotSnapshot& snapshot) {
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
  if (refresh) forget_pilot_snapshot(character_id);
  auto snapshot = pilot_snapshot(character_id);
  if (!snapshot) return simple_panel("Character", bad_paragraph(snapshot.error()));
  if (tab == "skills") return skills_tab(*snapshot);
  if (tab == "fittings") return render_saved_fits_tab(character_id);
  for (const EsiListTab& list : ESI_LIST_TABS) {
    if (tab == list.tab) return render_pilot_tab_panel(character_id, list.title, list.path, list.render);
  }
  return render_character_overview(*snapshot);
}

std::string render_character_tab(const ScreenRequest& request, const PilotSource&) {
  return render_character_page(request.character_id.value_or(0), request.tab.value_or("overview"),
                               query_value(request.query, "refresh") == "1");
}

}  // namespace brelvix::app
