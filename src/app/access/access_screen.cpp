/*
 * Builds the EVE access page as one HTML string, from top to bottom. `render_access_screen` takes
 * the account label from the query and calls `render_access_page`, which loads the character store
 * and then appends the blocks in the order the player sees them. Blocks with nothing to show
 * return an empty string and leave no heading behind. Text from tables and input is escaped where
 * it is inserted, while finished HTML fragments are joined as they are, so a new block must escape
 * its own values.
 */
#include "app/access/access_screen.hpp"

#include <array>

#include <fmt/format.h>

#include "app/access/access_blocks.hpp"
#include "app/access/eve_sites.hpp"
#include "app/access/get_started.hpp"
#include "app/support/site_check.hpp"
#include "base/format.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/access/scope_groups.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// Both fields are plain text and are escaped when the row is drawn, so markup put here would show
// up as literal characters.
struct WritePermission {
  std::string_view title;
  std::string_view text;
};

// The size is written out. One row too many fails to compile, but removing a row without lowering
// the number leaves an empty row in the table.
constexpr std::array<WritePermission, 5> WRITE_PERMISSIONS = {{
    {"Contacts",
     "Gank watch only, and it is off by default: marks gankers -5 / -10 and only ever removes contacts it added."},
    {"Waypoints", "Set destination and Add waypoint, as the pilot you pick."},
    {"Open a window", "Open in game (market details) and Donate (shows the recipient's info)."},
    {"Fleet", "Fleet invite: your fleet boss invites your other online pilots. You form and accept the fleet in game."},
    {"Mail", "Only the unread count on the fleet strip. Mail is never read or sent."},
}};

// Plain text as well, with the same rule for the size: an entry short would give an empty bullet.
constexpr std::array<std::string_view, 7> ABOUT_CREDITS = {
    "CCP Games: ESI and the static data export",
    "zKillboard: kill data for Gank watch and Who lives here",
    "Fuzzwork: market aggregates",
    "EVE-Scout: Thera and Turnur signatures",
    "EVE University wiki: mission and site reports (CC BY-SA)",
    "whdbx: wormhole effects and statics (MIT)",
    "Barlow and Barlow Semi Condensed fonts (SIL Open Font License)",
};

// The fan-tool notice of the About block; this build carries none, and an empty one is left out.
constexpr std::string_view FAN_TOOL_NOTICE = "";

// Returns nothing once every step is done, so the list disappears from the page instead of showing
// only finished steps.
std::string get_started_block(std::string_view shared_client_id) {
  auto steps = render_get_started(shared_client_id);
  if (every_step_done(steps)) return {};
  return fmt::format(R"(<ol class="steps">{}</ol>)", render_step_items(steps));
}

// Built from `SCOPE_GROUPS`, so a group added there appears here without a change. The three hex
// escapes are the UTF-8 bytes of an em dash.
std::string approval_list() {
  std::string items;
  for (const domain::ScopeGroup& group : domain::SCOPE_GROUPS) {
    items += fmt::format("<li><b>{}</b> \xE2\x80\x94 {}</li>", escape_html(group.label), escape_html(group.purpose));
  }
  return "<h3>What the approval covers</h3><ul>" + items + "</ul>";
}

// Without a link the whole section goes, heading included. The link is inserted unescaped because
// it is already HTML.
std::string community_block() {
  std::string link = render_community_link();
  if (link.empty()) return {};
  return "<h3>Community</h3><p>Questions in #help, bugs in #bug-reports (paste your Problem report), ideas in "
         "#feature-requests. New releases are announced there too.</p><p>" +
         link + "</p>";
}

// The sentence that everything else is read-only makes `WRITE_PERMISSIONS` a complete list for the
// player: a new feature that writes to the game needs a row there.
std::string permissions_block() {
  std::string rows;
  for (const WritePermission& row : WRITE_PERMISSIONS) {
    rows += fmt::format("<tr><td><b>{}</b></td><td>{}</td></tr>", escape_html(row.title), escape_html(row.text));
  }
  return R"(<h3>Permissions</h3><p class="muted small">Everything else is read-only. Brelvix never sends keys or )"
         "clicks to the game. Play presses the launcher's own Play button through Windows accessibility; it never "
         "touches the game.</p><table>" +
         rows + "</table>";
}

// The credits and the notice are escaped while they are being built, so the final format inserts
// them as HTML. Escaping them again would show their tags as text.
std::string about_block() {
  std::string credits;
  for (std::string_view line : ABOUT_CREDITS) credits += "<li>" + escape_html(line) + "</li>";
  std::string notice =
      FAN_TOOL_NOTICE.empty() ? "" : fmt::format(R"(<p class="muted small">{}</p>)", escape_html(FAN_TOOL_NOTICE));
  return fmt::format(
      "<h3>About</h3><p>Brelvix {}. Brelvix is free, by players for players. "
      R"(<a href="/update">Updates</a>: check for a newer version now, or turn the daily check off.</p>)"
      R"(<p class="muted small">Credits:</p><ul class="small">{}</ul>)"
      R"(<p class="muted small">Third-party licences: THIRD-PARTY-LICENSES.txt in the install folder.</p>{})",
      escape_html(core::PROGRAM_VERSION), credits, notice);
}

// Posts to `/login`, where the field name `account` is read back. The label can come straight from
// the page's query, and escaping keeps a quote in it from ending the `value` attribute.
std::string add_character_form(std::string_view account) {
  return fmt::format(R"(<form method="post" action="/login" class="inline">)"
                     R"(<input name="account" value="{}" placeholder="Account label"> )"
                     R"(<button class="btn sm primary">Add a character</button></form>)",
                     escape_html(account));
}

// The header has seven cells, the last one without a title, so the rows from `render_pilot_rows`
// have to fill seven columns to line up.
std::string pilots_table(const std::vector<core::Character>& pilots) {
  return "<table><thead><tr><th>Pilot</th><th>Account</th><th>Main</th><th>Role</th><th>Status</th>"
         "<th>Missing</th><th></th></tr></thead><tbody>" +
         render_pilot_rows(pilots) + "</tbody></table>";
}

}  // namespace

std::string render_access_page(std::string_view account, std::string_view shared_client_id) {
  auto store = core::load_character_store();
  // A store that can't be opened replaces the whole page with this panel, so no form is offered in
  // that case.
  if (!store) return simple_panel("EVE access", R"(<p class="bad">Couldn't open the character file.</p>)");
  std::string body = get_started_block(shared_client_id);
  body += render_application_block(shared_client_id);
  body += fmt::format(
      "<p>Every permission EVE asks for is granted from this page. One approval covers the screens below. If the "
      R"(browser is signed into a different account, log out at <a href="{}" target="_blank" rel="noopener">{}</a> )"
      "first.</p>",
      ACCOUNT_SITE_URL, ACCOUNT_SITE_HOST);
  body += add_character_form(account);
  // The rows come from the store loaded at the top of this call, so a reload after an action shows
  // what is stored by then.
  body += pilots_table(store->list());
  body +=
      R"(<p class="muted small">Main: the pilot the app uses when it needs one (prices, fees, routes) and none is )"
      "online. Role adds panels: Missions shows level 4 hull readiness on the pilot's page; Trader is the pilot "
      "whose skills and standings set market fees and whose orders the Flip finder reads. Remove deletes the "
      "pilot's login from this PC; to also revoke it at CCP, use the Third Party Applications page of your EVE "
      "account.</p>";
  body += community_block();
  body += approval_list();
  body += permissions_block();
  body += about_block();
  body += R"(<p class="muted small">Something wrong? <a href="/report">Problem report</a>: version, setup, and the )"
          "app log with your names and logins taken out, ready to paste where you ask for help.</p>";
  return R"(<section class="panel"><header><h2>EVE access</h2></header><div class="scroll body">)" + body +
         "</div></section>";
}

// The pilot source is left unnamed because it isn't used. The shared client id takes its default
// from the header, so the live page uses the build's own id.
std::string render_access_screen(const ScreenRequest& request, const PilotSource&) {
  return render_access_page(query_value(request.query, "account"));
}

}  // namespace brelvix::app
