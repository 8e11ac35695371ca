/*
 * Draws one section per stored character with the supporting jobs it fits. render_alts_page opens
 * the character store, builds a public ESI client, resolves the candidate hulls and then sends the
 * pilots one by one through pilot_roles. A store or client failure replaces the whole page with
 * one message, while a failed snapshot costs just that pilot's section.
 */
#include "app/pilot/alts_page.hpp"

#include <fmt/format.h>

#include "app/pilot/alt_roles.hpp"
#include "app/pilot/pilot_html.hpp"
#include "app/pilot/pilot_snapshot.hpp"
#include "app/pilot/trade_skill_levels.hpp"
#include "base/format.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// Every job is judged on the pilot's skills and the hulls' requirements: without both there is
// nothing to say.
std::optional<std::string> why_roles_unknown(const PilotSnapshot& snapshot, const std::vector<ResolvedHull>& hulls) {
  // A failed skills read is reported ahead of a hull failure, as the caller shows a single reason.
  if (const SnapshotFailure* unread = snapshot.failure_of("/skills")) return unread->error;
  return hulls_read_error(hulls);
}

std::string pilot_roles(const core::Character& pilot, const PilotSnapshot& snapshot,
                        const std::vector<ResolvedHull>& hulls, const core::EsiClient& client) {
  if (auto unknown = why_roles_unknown(snapshot, hulls)) {
    return fmt::format("<h3>{}</h3>{}", escape_html(snapshot.name), bad_paragraph(*unknown));
  }
  AltHullGroups grouped = group_alt_hulls(hulls, snapshot.skill_levels);
  // A failed trade skill read travels on as an error and becomes the trader's detail text, so the
  // four hull jobs still show.
  std::vector<AltRole> roles = alt_roles_table(grouped, trade_skill_levels(client, snapshot.skill_levels));
  std::string out = fmt::format("<h3>{}</h3><p>{}</p><ul>", escape_html(snapshot.name),
                                escape_html(describe_alt_roles(roles, pilot.main)));
  for (const AltRole& role : roles) {
    out += fmt::format(R"(<li class="{}"><b>{}</b> — {}</li>)", role.ready ? "good" : "", escape_html(role.title),
                       escape_html(role.role_detail));
  }
  return out + "</ul>";
}

}  // namespace

std::string render_alts_page() {
  auto store = core::load_character_store();
  if (!store) {
    return simple_panel("Alts", fmt::format(R"(<p class="bad">Couldn't open the character file: {}</p>)",
                                            escape_html(store.error().display_text())));
  }
  std::vector<core::Character> pilots = store->list();
  if (pilots.empty()) return simple_panel("Alts", R"(<p>No characters yet. <a href="/access">Add one on EVE access</a>.</p>)");
  auto client = core::esi_client_public();
  if (!client) return simple_panel("Alts", fmt::format(R"(<p class="bad">{}</p>)", escape_html(client.error())));

  std::vector<std::string_view> names = alt_hull_names();
  // Resolved once before the loop and shared by the pilots. The order of `names` has to stay as it
  // is, because group_alt_hulls matches by index.
  std::vector<ResolvedHull> hulls = resolve_hulls(names, &*client);
  std::string body;
  for (const core::Character& pilot : pilots) {
    auto snapshot = pilot_snapshot(pilot.character_id);
    body += snapshot ? pilot_roles(pilot, *snapshot, hulls, *client)
                     : fmt::format("<p>{}: {}</p>", escape_html(pilot.name), escape_html(snapshot.error()));
  }
  return simple_panel("What each alt is for", body);
}

// Both arguments go unused: the pilots come from the character store, not from the source passed
// in.
std::string render_alts_screen(const ScreenRequest&, const PilotSource&) { return render_alts_page(); }

}  // namespace brelvix::app
